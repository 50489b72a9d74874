// A glyph record of the executable: a 32-bit glyph reference, then six single-precision
// values; insertion places a letter's positions into bytes 4..7 and 12..15 of the record before
// its own. The constants and the arithmetic the game uses for them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace skerrow {

inline constexpr uint32_t kGlyphBase = 0x48A340;  // the glyph of letter code 65 ("A")
inline constexpr uint32_t kGlyphStride = 16;      // consecutive letter codes lie this far apart
inline constexpr uint32_t kLetterWidthBits = 0x3D19999A;    // 0.0375
inline constexpr uint32_t kLetterAdvanceBits = 0x3CCCCCCD;  // 0.025
inline constexpr uint32_t kSpaceAdvanceBits = 0x3D4CCCCD;   // 0.05
inline constexpr float kLetterWidth = std::bit_cast<float>(kLetterWidthBits);
inline constexpr float kLetterAdvance = std::bit_cast<float>(kLetterAdvanceBits);
inline constexpr float kSpaceAdvance = std::bit_cast<float>(kSpaceAdvanceBits);
inline constexpr size_t kGlyphRecordRead = 28;  // the reference and six values

// GlyphBase + 16 * (code - 65), modulo 2^32.
inline constexpr uint32_t GlyphReference(uint8_t code) {
  return kGlyphBase + kGlyphStride * (static_cast<uint32_t>(code) - 65u);
}
// The inverse: ((reference - GlyphBase) >> 4) + 65, low 8 bits.
inline constexpr uint8_t LetterCode(uint32_t reference) {
  return static_cast<uint8_t>(((reference - kGlyphBase) >> 4) + 65u);
}

// fl32(a + b): the sum rounded once to single precision, whatever precision the compiler
// would keep intermediate values in.
float AddSingle(float a, float b);

}  // namespace skerrow
