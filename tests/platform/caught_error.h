// What an action raised, in all its parts: the message, and the path and reason beside it.
// (For the platform's own tests, which check both; elsewhere support/error_of.h is enough.)
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/error.h"

namespace skerrow::testing {

struct TCaughtError {
  std::string Message = "(no error)";
  std::string Path;
  std::string Reason;

  bool operator==(const TCaughtError&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TCaughtError& error) {
  return out << '"' << error.Message << "\" path \"" << error.Path << "\" reason \"" << error.Reason
             << '"';
}

inline TCaughtError CaughtError(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return {e.what(), e.Path(), e.Reason()};
  }
  return {};
}

}  // namespace skerrow::testing
