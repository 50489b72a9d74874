#include "support/environment.h"

#include <cstdlib>

namespace skerrow::testing {

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : name_(std::move(name)) {
  if (const char* saved = std::getenv(name_.c_str())) saved_ = saved;
  SetEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
  SetEnvironment(name_, saved_);
}

}  // namespace skerrow::testing
