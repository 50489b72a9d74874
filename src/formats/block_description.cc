#include "formats/block_description.h"

#include <optional>

#include "platform/error.h"
#include "platform/number_text.h"

namespace skerrow {

void ThrowBlockError(const TBlock& block, const std::string& problem) {
  throw Error(block.Section() + ": " + problem);
}

void CheckGlyphBlockInside(const TBlock& block, int64_t executableSize) {
  const uint64_t end = uint64_t{block.Offset} + block.Size;
  if (end > static_cast<uint64_t>(executableSize)) {
    ThrowBlockError(block, "Offset " + HexText(block.Offset) + " + Size " + HexText(block.Size) +
                               " runs past the end of the executable (" +
                               HexText(static_cast<uint64_t>(executableSize)) + " bytes)");
  }
}

namespace {

// Takes the value of key in section into setting when it holds a number. A number that does
// not fit the setting's 32 bits is refused, never wrapped.
template <typename T>
void ReadSetting(const TSectionReader& description, const TBlock& block, const std::string& section,
                 const char* key, TParsedNumber<T> (*parse)(const std::string&),
                 std::optional<T>& setting) {
  const std::string text = description.ReadValue(section, key);
  const TParsedNumber<T> number = parse(text);
  if (!number.Found) return;
  if (!number.Fits)
    ThrowBlockError(block, std::string(key) + " " + text + " does not fit in 32 bits");
  setting = number.Value;
}

// The settings of the walk. Each one is replaced only when its key is there and its value
// parses; until some block has given it, it has no value at all.
struct TWalkSettings {
  std::optional<uint32_t> Offset;
  std::optional<uint32_t> Size;
  std::optional<int32_t> Mode;
  std::optional<uint32_t> BlockSize;

  void Read(const TSectionReader& description, const TBlock& block) {
    const std::string section = block.Section();
    ReadSetting(description, block, section, "Offset", ParseHex0x, Offset);
    ReadSetting(description, block, section, "Size", ParseHex0x, Size);
    ReadSetting(description, block, section, "Mode", ParseDecimal, Mode);
    ReadSetting(description, block, "Init", "BlockSize", ParseHex0x, BlockSize);
  }
};

void Require(const TBlock& block, bool given, const char* setting) {
  if (!given) ThrowBlockError(block, std::string(setting) + " is not given");
}

}  // namespace

void WalkBlocks(const TSectionReader& description,
                const std::function<void(const TBlock&)>& visit) {
  TWalkSettings settings;
  for (int32_t n = 0;; ++n) {
    TBlock block;
    block.Number = n;
    if (!description.SectionExists(block.Section())) return;
    settings.Read(description, block);

    block.Offset = settings.Offset.value_or(0);
    block.Size = settings.Size.value_or(0);
    block.Mode = settings.Mode.value_or(0);
    block.BlockSize = settings.BlockSize.value_or(0);

    Require(block, settings.Mode.has_value(), "Mode");
    // Only text and glyph blocks touch the executable; other modes need nothing more.
    if (block.IsText() || block.IsGlyph()) {
      Require(block, settings.Offset.has_value(), "Offset");
      Require(block, settings.Size.has_value(), "Size");
    }
    if (block.IsGlyph()) {
      Require(block, settings.BlockSize.has_value(), "BlockSize");
      if (block.BlockSize == 0) ThrowBlockError(block, "BlockSize is 0");
    }
    if (block.IsText() && block.Size > kTextBlockCapacity) {
      ThrowBlockError(block,
                      "Size " + HexText(block.Size) + " is over the 256 bytes of a text block");
    }
    visit(block);
  }
}

}  // namespace skerrow
