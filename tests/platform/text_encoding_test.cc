/*
 * Checks how a text encoding is told from a file's first bytes and how UTF-16 is converted to
 * UTF-8. EncodingOfStart picks the encoding from a byte order mark, and ByteOrderMarkSize says how
 * many bytes that mark takes. Convert runs a TUtf16ToUtf8 converter over the bytes in pieces, then
 * calls Finish. It returns a TConverted that holds either the UTF-8 text or the offset BrokenAt
 * reports. Each conversion case runs in both byte orders and under every way of cutting its bytes,
 * and all of them must give the same outcome.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/utf16_bytes.h"

namespace skerrow {
namespace {

using testing::TByteOrder;
using testing::Utf16Bytes;

// A start shorter than a whole mark, or two bytes that match neither UTF-16 mark, falls back to
// kBytes with a mark size of 0.
TEST(TextEncoding, TheFirstBytesGiveTheEncoding) {
  struct Case {
    std::string start;
    TTextEncoding encoding;
    size_t mark;
  } cases[] = {
      {"", TTextEncoding::kBytes, 0},
      {"[Init]", TTextEncoding::kBytes, 0},
      {"\xEF", TTextEncoding::kBytes, 0},
      {"\xEF\xBB", TTextEncoding::kBytes, 0},  // a mark cut short is text
      {"\xEF\xBB\xBF", TTextEncoding::kUtf8WithMark, 3},
      {"\xEF\xBB\xBF[Init]", TTextEncoding::kUtf8WithMark, 3},
      {"\xBB\xBF", TTextEncoding::kBytes, 0},
      {"\xFF", TTextEncoding::kBytes, 0},
      {"\xFF\xFE", TTextEncoding::kUtf16Le, 2},
      {"\xFF\xFE[", TTextEncoding::kUtf16Le, 2},
      {"\xFE\xFF", TTextEncoding::kUtf16Be, 2},
      {"\xFE\xFE", TTextEncoding::kBytes, 0},
      {"\xFF\xFF", TTextEncoding::kBytes, 0},
      {std::string("\0[", 2), TTextEncoding::kBytes, 0},  // UTF-16 without a mark is not seen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.start));
    EXPECT_EQ(EncodingOfStart(c.start), c.encoding);
    // The mark size is asked of the encoding alone, so each kBytes case expects 0.
    EXPECT_EQ(ByteOrderMarkSize(c.encoding), c.mark);
  }
}

// What converting bytes (after a two-byte mark) gives: the text, or where it breaks.
struct TConverted {
  std::optional<std::string> text;
  // This is read only when text is empty, but the defaulted comparison still checks it, so a
  // successful conversion must leave it at 0.
  uint64_t brokenAt = 0;

  bool operator==(const TConverted&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so a failed EXPECT_EQ shows the text or
// the broken offset.
void PrintTo(const TConverted& c, std::ostream* os) {
  if (c.text) {
    *os << ::testing::PrintToString(*c.text);
  } else {
    *os << "broken at " << c.brokenAt;
  }
}

// Converts bytes given in pieces that end at each of cuts.
TConverted Convert(const std::string& bytes, bool bigEndian, const std::vector<size_t>& cuts = {}) {
  // The 2 makes offsets count from just past the mark. For units a, b and a high surrogate, the
  // surrogate begins at byte 4 of the units and is reported at 6.
  TUtf16ToUtf8 converter(bigEndian, 2);
  std::string out;
  size_t from = 0;
  std::vector<size_t> ends = cuts;
  ends.push_back(bytes.size());
  for (const size_t end : ends) {
    // Cuts must rise. A cut at 0 sends an empty first piece, and a failed piece stops the run at
    // once with the converter's offset.
    if (!converter.Convert(std::string_view(bytes).substr(from, end - from), out)) {
      return {std::nullopt, converter.BrokenAt()};
    }
    from = end;
  }
  // Finish catches what the last piece can leave waiting, such as an odd byte or a high surrogate
  // with nothing after it.
  if (!converter.Finish()) return {std::nullopt, converter.BrokenAt()};
  return {out};
}

TEST(TextEncoding, Utf16BecomesUtf8UpToABrokenCharacterOrU0000) {
  const char16_t high = 0xD83D, low = 0xDE00;  // U+1F600
  struct Case {
    const char* name;
    std::u16string units;
    TConverted converted;
  } cases[] = {
      {"nothing", u"", {""}},
      {"ascii and breaks", u"#Format: DAT\r\nx\n", {"#Format: DAT\r\nx\n"}},
      {"two-byte letters", u"\u00E9\u0436", {"\xC3\xA9\xD0\xB6"}},
      {"three-byte letters", u"\u20AC\uFFFD\uFFFF", {"\xE2\x82\xAC\xEF\xBF\xBD\xEF\xBF\xBF"}},
      {"the mark again is a letter",
       u"\uFEFFa",
       {"\xEF\xBB\xBF"
        "a"}},
      {"surrogate pair",
       std::u16string{u'a', high, low, u'b'},
       {"a\xF0\x9F\x98\x80"
        "b"}},
      {"lowest pair", std::u16string{0xD800, 0xDC00}, {"\xF0\x90\x80\x80"}},
      {"highest pair", std::u16string{0xDBFF, 0xDFFF}, {"\xF4\x8F\xBF\xBF"}},
      {"u0000 ends the text", std::u16string{u'a', 0, u'b'}, {std::string("a\0", 2)}},
      {"nothing after u0000 is checked", std::u16string{u'a', 0, low}, {std::string("a\0", 2)}},
      {"u0000 first", std::u16string{0, u'a'}, {std::string(1, '\0')}},
      // Offsets count from the file's start, the mark's two bytes included.
      {"high surrogate last", std::u16string{u'a', u'b', high}, {std::nullopt, 6}},
      {"high surrogate then a letter", std::u16string{u'a', high, u'b'}, {std::nullopt, 4}},
      {"two high surrogates", std::u16string{high, high, low}, {std::nullopt, 2}},
      {"high surrogate then u0000", std::u16string{high, 0}, {std::nullopt, 2}},
      {"low surrogate alone", std::u16string{u'a', u'b', u'c', low, high}, {std::nullopt, 8}},
      {"pair the wrong way round", std::u16string{low, high}, {std::nullopt, 2}},
  };
  for (const auto& c : cases) {
    // Both byte orders must give the same UTF-8 and the same broken offset.
    for (const TByteOrder order : {TByteOrder::kLittle, TByteOrder::kBig}) {
      SCOPED_TRACE(std::string(c.name) + (order == TByteOrder::kBig ? ", big-endian" : ""));
      const std::string bytes = Utf16Bytes(c.units, order);
      const bool big = order == TByteOrder::kBig;
      EXPECT_EQ(Convert(bytes, big), c.converted);
      // A file read in blocks may cut a unit or a pair anywhere: every cut, and every byte
      // apart, gives what the whole does.
      for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        EXPECT_EQ(Convert(bytes, big, {cut}), c.converted) << "cut at " << cut;
      }
      std::vector<size_t> every;
      // Cuts from 1 to size - 1 make every piece a single byte, so no unit ever arrives whole.
      for (size_t cut = 1; cut < bytes.size(); ++cut) every.push_back(cut);
      EXPECT_EQ(Convert(bytes, big, every), c.converted) << "byte by byte";
    }
  }
}

TEST(TextEncoding, AnOddByteAtTheEndIsABrokenCharacter) {
  for (const TByteOrder order : {TByteOrder::kLittle, TByteOrder::kBig}) {
    const bool big = order == TByteOrder::kBig;
    const std::string bytes = Utf16Bytes(u"ab", order) + "c";
    // The odd byte follows four bytes of units, so it is reported at 2 + 4 = 6.
    EXPECT_EQ(Convert(bytes, big), (TConverted{std::nullopt, 6}));
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      EXPECT_EQ(Convert(bytes, big, {cut}), (TConverted{std::nullopt, 6})) << "cut at " << cut;
    }
    // A lone byte with no unit before it is reported at 2, the first offset after the mark.
    EXPECT_EQ(Convert("c", big), (TConverted{std::nullopt, 2}));
    // Past a U+0000 the text has ended: an odd byte there is not read.
    EXPECT_EQ(Convert(Utf16Bytes(std::u16string{u'a', 0}, order) + "c", big),
              (TConverted{std::string("a\0", 2)}));
  }
}

}  // namespace
}  // namespace skerrow
