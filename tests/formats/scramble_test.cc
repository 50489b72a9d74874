#include "formats/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace skerrow {
namespace {

TEST(Scramble, XorsEveryByteWithTheKeyAndUndoesItself) {
  std::string bytes("\x00\x5D\x05\xFF", 4);
  Scramble(bytes.data(), 4);
  EXPECT_EQ(bytes, std::string("\x5D\x00\x58\xA2", 4));  // 0 is stored as the key, the key as 0
  Scramble(bytes.data(), 4);
  EXPECT_EQ(bytes, std::string("\x00\x5D\x05\xFF", 4));

  Scramble(bytes.data(), 0);
  EXPECT_EQ(bytes, std::string("\x00\x5D\x05\xFF", 4));
  Scramble(bytes.data(), 2);  // only the first length bytes
  EXPECT_EQ(bytes, std::string("\x5D\x00\x05\xFF", 4));
}

// Long fields go a word at a time: whatever their length and wherever they start, every byte
// of the field and none beside it changes.
TEST(Scramble, AnyLengthAtAnyStartChangesExactlyItsBytes) {
  for (uint32_t start = 0; start < 8; ++start) {
    for (uint32_t length = 0; length <= 40; ++length) {
      std::string bytes(56, '\0');
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
      const std::string before = bytes;
      Scramble(bytes.data() + start, length);
      for (size_t i = 0; i < bytes.size(); ++i) {
        const bool inside = i >= start && i < start + length;
        EXPECT_EQ(static_cast<uint8_t>(bytes[i]),
                  static_cast<uint8_t>(before[i]) ^ (inside ? ScrambleKey : 0))
            << "start " << start << ", length " << length << ", byte " << i;
      }
    }
  }
}

TEST(Scramble, AWordReadAsANumberUnscramblesWithScrambleWord) {
  std::string field("\x44\x33\x22\x11", 4);
  Scramble(field.data(), 4);
  uint32_t stored = 0;
  for (int i = 3; i >= 0; --i) stored = stored << 8 | static_cast<uint8_t>(field[i]);
  EXPECT_EQ(stored ^ ScrambleWord, 0x11223344u);
}

}  // namespace
}  // namespace skerrow
