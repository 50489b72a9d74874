#include "formats/entry_file_name.h"

#include <string_view>

#include "platform/number_text.h"
#include "platform/paths.h"

namespace skerrow {

std::string EntryExtension(const std::string& storedName) {
  std::string ext = ExtractExt(storedName);
  if (ext.find_first_of("\r\n") != std::string::npos) ext.clear();
#ifdef _WIN32
  ext = WindowsSafeExtension(ext);
#endif
  return ext;
}

namespace {

bool IsWindowsDeviceName(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (name == device) return true;
  }
  if (!name.starts_with("COM") && !name.starts_with("LPT")) return false;
  const std::string number = name.substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";  // ¹ ² ³
}

bool IsRefusedInWindowsNames(char c) {
  return (c >= 1 && c <= 31) || std::string_view("<>\"|?*").find(c) != std::string_view::npos;
}

}  // namespace

std::string WindowsSafeExtension(const std::string& ext) {
  if (ext.empty()) return ext;
  std::string safe = ext;
  bool changed = false;
  for (char& c : safe) {
    if (IsRefusedInWindowsNames(c)) {
      c = '_';
      changed = true;
    }
  }
  if (changed || safe.back() == ' ' || safe.back() == '.' || IsWindowsDeviceName(safe.substr(1))) {
    safe += '_';
  }
  return safe;
}

std::string EntryTypeFolder(const std::string& outputDir, const std::string& ext) {
  return JoinPath(outputDir, ext.empty() ? ext : ext.substr(1));
}

namespace {

std::string NumberedPath(const std::string& folder, const std::string& digits, uint64_t n,
                         const std::string& ext) {
  return JoinPath(folder, digits + "_" + std::to_string(n) + ext);
}

}  // namespace

// Numbered paths are only ever taken in order, so the taken ones for one regular path are
// always 2..m without a gap; the first free n is found by doubling and then bisecting, so many
// packages in one run cost only a few look-ups per entry.
std::string UnwrittenEntryPath(TFileSystem& files, const TPathKeySet& written,
                               const std::string& folder, uint32_t index, const std::string& ext) {
  const std::string digits = Hex8(index);
  const std::string regular = JoinPath(folder, digits + ext);
  if (!written.contains(files.PathKey(regular))) return regular;
  auto taken = [&](uint64_t n) {
    return written.contains(files.PathKey(NumberedPath(folder, digits, n, ext)));
  };
  uint64_t low = 1;  // taken (the regular path counts as 1)
  uint64_t high = 2;
  while (taken(high)) {
    low = high;
    high *= 2;
  }
  while (high - low > 1) {  // low taken, high free
    const uint64_t mid = low + (high - low) / 2;
    (taken(mid) ? low : high) = mid;
  }
  return NumberedPath(folder, digits, high, ext);
}

}  // namespace skerrow
