// The error display's text, the same in a message box and on stderr: the message, with "."
// added when its last byte sorts after "." in byte order.
#pragma once

#include <exception>
#include <string>

#include "platform/error.h"

namespace skerrow {

inline std::string ErrorDisplayText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

// An error as the display shows it: the system's text with the file and the system's reason
// (FullMessage), so "Cannot open file" always says which file and why.
inline std::string ErrorDisplayText(const std::exception& error) {
  return ErrorDisplayText(FullMessage(error));
}

}  // namespace skerrow
