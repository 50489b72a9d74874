// Setting the process's environment for a test, the same way on each platform.
#pragma once

#include <optional>
#include <string>

namespace skerrow::testing {

// The variable that names the user's home folder: HOME, or USERPROFILE on Windows.
extern const char* const kHomeVariable;

// The value of name, as UTF-8 on Windows; none when it is not set.
std::optional<std::string> GetEnvironment(const std::string& name);
// Sets name to value (UTF-8 on Windows), or removes it when there is no value.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// Sets a variable (or removes it, given no value) while it lives, and puts back what was there
// before.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace skerrow::testing
