#include <cstdlib>

#include "support/environment.h"

namespace skerrow::testing {

const char* const kHomeVariable = "USERPROFILE";

// The C runtime's copy of the environment, which getenv reads. (An empty value removes the
// variable.)
void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  ::_putenv_s(name.c_str(), value ? value->c_str() : "");
}

}  // namespace skerrow::testing
