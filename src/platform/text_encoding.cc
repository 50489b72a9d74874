/*
 * Recognizes a byte order mark at a text's start, and converts UTF-16 bytes, which may arrive in
 * pieces, to UTF-8. Between Convert calls, TUtf16ToUtf8 carries a byte left over from a piece of
 * odd length, a high surrogate awaiting its low half, and the running byte offset. An unpaired
 * surrogate records its offset in broken_at_ and makes the call return false. A zero unit is
 * written out and ends the conversion, and any later input is ignored. Finish, called after the
 * last piece, reports a dangling half.
 */
#include "platform/text_encoding.h"

namespace skerrow {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

TTextEncoding EncodingOfStart(std::string_view start) {
  if (start.starts_with(kUtf8Mark)) return TTextEncoding::kUtf8WithMark;
  if (start.starts_with(kUtf16LeMark)) return TTextEncoding::kUtf16Le;
  if (start.starts_with(kUtf16BeMark)) return TTextEncoding::kUtf16Be;
  return TTextEncoding::kBytes;
}

size_t ByteOrderMarkSize(TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::kUtf8WithMark:
      return kUtf8Mark.size();
    case TTextEncoding::kUtf16Le:
    case TTextEncoding::kUtf16Be:
      // Both UTF-16 marks are two bytes long.
      return kUtf16LeMark.size();
    case TTextEncoding::kBytes:
      break;
  }
  return 0;
}

bool TUtf16ToUtf8::Broken(uint64_t at) {
  broken_at_ = at;
  return false;
}

bool TUtf16ToUtf8::TakeUnit(unsigned first, unsigned second, uint64_t at, std::string& out) {
  const char16_t unit =
      static_cast<char16_t>(big_endian_ ? (first << 8 | second) : (second << 8 | first));
  if (high_ != 0) {
    // A high surrogate followed by anything but a low one is reported at the high surrogate's own
    // offset.
    if (!IsLowSurrogate(unit)) return Broken(high_at_);
    // For example, D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written
    // as four bytes.
    AppendUtf8(0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00), out);
    high_ = 0;
  } else if (IsHighSurrogate(unit)) {
    high_ = unit;
    high_at_ = at;
  } else if (IsLowSurrogate(unit)) {
    return Broken(at);
  } else if (unit == 0) {
    out += '\0';
    ended_ = true;
  } else {
    AppendUtf8(unit, out);
  }
  return true;
}

bool TUtf16ToUtf8::Convert(std::string_view bytes, std::string& out) {
  if (ended_ || bytes.empty()) return true;
  // Each two bytes give at most three UTF-8 bytes. The extra room covers a pair completed from the
  // previous piece.
  out.reserve(out.size() + bytes.size() / 2 * 3 + 4);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  size_t i = 0;
  if (pending_byte_ >= 0) {
    const unsigned first = static_cast<unsigned>(pending_byte_);
    pending_byte_ = -1;
    // offset_ has already moved past the whole previous piece, so the carried byte lay at offset_
    // - 1.
    if (!TakeUnit(first, byte(0), offset_ - 1, out)) return false;
    i = 1;
  }
  for (; i + 1 < bytes.size() && !ended_; i += 2) {
    if (!TakeUnit(byte(i), byte(i + 1), offset_ + i, out)) return false;
  }
  if (ended_) return true;
  // The odd last byte waits for the first byte of the next piece.
  if (i < bytes.size()) pending_byte_ = byte(i);
  offset_ += bytes.size();
  return true;
}

bool TUtf16ToUtf8::Finish() {
  if (ended_) return true;
  if (high_ != 0) return Broken(high_at_);
  // A lone trailing byte can never make a unit, so it is reported as broken.
  if (pending_byte_ >= 0) return Broken(offset_ - 1);
  return true;
}

}  // namespace skerrow
