// Setting the process's environment for a test, the same way on each platform.
#pragma once

#include <optional>
#include <string>

namespace skerrow::testing {

// The variable that names the user's home folder: HOME, or USERPROFILE on Windows.
extern const char* const kHomeVariable;

// Sets name to value, or removes it when there is no value.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// Sets a variable while it lives, and puts back what was there before.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace skerrow::testing
