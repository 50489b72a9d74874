#include "formats/entry_file_name.h"

#include "platform/number_text.h"
#include "platform/paths.h"

namespace skerrow {

std::string EntryExtension(const std::string& storedName) {
  std::string ext = ExtractExt(storedName);
  if (ext.find_first_of("\r\n") != std::string::npos) ext.clear();
  return ext;
}

std::string EntryFileName(uint32_t index, const std::string& storedName) {
  return Hex8(index) + EntryExtension(storedName);
}

}  // namespace skerrow
