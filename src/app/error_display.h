// The error display's text, the same in a message box and on stderr: the message, with "."
// added when its last byte sorts after "." in byte order.
#pragma once

#include <string>

namespace skerrow {

inline std::string ErrorDisplayText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace skerrow
