#include <cstdlib>
#include <stdexcept>

#include "platform/win32/wide_text.h"
#include "support/environment.h"

namespace skerrow::testing {

const char* const kHomeVariable = "USERPROFILE";

namespace {

std::wstring Wide(const std::string& text) {
  std::wstring wide;
  if (!WidenText(text, wide)) throw std::runtime_error("not UTF-8: " + text);
  return wide;
}

}  // namespace

// The wide copy of the C runtime's environment, which holds every letter of a value.
std::optional<std::string> GetEnvironment(const std::string& name) {
  const wchar_t* value = ::_wgetenv(Wide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return NarrowText(value);
}

// (An empty value removes the variable.)
void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  ::_wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

}  // namespace skerrow::testing
