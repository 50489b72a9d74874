// Code pages through iconv (glibc's names "CP1250", ...), one byte at a time: a byte the page
// leaves undefined is the one that iconv refuses (EILSEQ).
#include <iconv.h>

#include <cerrno>

#include "platform/code_page.h"
#include "platform/error.h"
#include "platform/posix/system_reason.h"

namespace skerrow {

namespace {

// An iconv descriptor, closed when it goes.
class TConverter {
 public:
  explicit TConverter(int codePage)
      : handle_(::iconv_open("UTF-32LE", ("CP" + std::to_string(codePage)).c_str())) {
    if (handle_ == kNone) {
      throw Error("Code page " + std::to_string(codePage) + " cannot be converted", "",
                  SystemReason(errno));
    }
  }
  ~TConverter() { ::iconv_close(handle_); }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // The one character of byte, or none when the page defines none (or, which no offered page
  // does, gives several).
  std::optional<char32_t> CharacterOf(unsigned char byte) {
    char in = static_cast<char>(byte);
    unsigned char out[16];
    char* in_at = &in;
    char* out_at = reinterpret_cast<char*>(out);
    size_t in_left = 1;
    size_t out_left = sizeof out;
    ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every byte
    if (::iconv(handle_, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1) ||
        ::iconv(handle_, nullptr, nullptr, &out_at, &out_left) == static_cast<size_t>(-1) ||
        sizeof out - out_left != 4) {
      return std::nullopt;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_;
};

}  // namespace

TCodePageCharacters CodePageCharacters(int codePage) {
  TConverter converter(codePage);
  TCodePageCharacters characters;
  for (int byte = 0; byte < 256; ++byte) {
    characters[byte] = converter.CharacterOf(static_cast<unsigned char>(byte));
  }
  return characters;
}

}  // namespace skerrow
