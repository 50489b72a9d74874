// The name of the file that package extraction gives an entry: the entry index as eight
// upper-case hexadecimal digits, then the extension of the entry's stored name.
#pragma once

#include <cstdint>
#include <string>

namespace skerrow {

// The extension of a stored name as entry files take it: from the last "." that no "\", "/"
// or ":" follows, dot included. An extension holding a CR or an LF byte is no extension (the
// entry file lands in the output folder itself): a result log names every entry file on a
// line of its own and cannot carry a line break.
std::string EntryExtension(const std::string& storedName);

// Eight hex digits of index + EntryExtension(storedName): 26 and "grass.tga" give
// "0000001A.tga".
std::string EntryFileName(uint32_t index, const std::string& storedName);

}  // namespace skerrow
