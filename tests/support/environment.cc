/*
 * Saves a variable's value, or its absence, sets the new one, and restores the saved state on
 * destruction.
 */
#include "support/environment.h"

namespace skerrow::testing {

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  saved_ = GetEnvironment(name_);
  SetEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
  SetEnvironment(name_, saved_);
}

}  // namespace skerrow::testing
