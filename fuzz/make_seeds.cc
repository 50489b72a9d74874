// skerrow-fuzz-seeds DIR: writes the starting corpus of every fuzz target into DIR/<target>/,
// made with the builders the tests use, in the part layout each target reads.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/utf16_bytes.h"
#include "support/exe_builder.h"
#include "support/package_builder.h"
#include "support/section_file_writer.h"

using namespace skerrow::fuzz;
using namespace skerrow::testing;

namespace {

// Each seed goes to DIR/<target>/seed<n>; a repeated n within a target overwrites the earlier one.
void Seed(const std::string& dir, const std::string& target, int n,
          const std::vector<std::string>& parts, const std::string& faults = "") {
  std::filesystem::create_directories(dir + "/" + target);
  const std::string bytes = JoinParts(parts, faults);
  std::ofstream file(dir + "/" + target + "/seed" + std::to_string(n), std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream state covers a failed open as well as a failed write.
  if (!file) {
    std::fprintf(stderr, "skerrow-fuzz-seeds: cannot write into %s\n", dir.c_str());
    std::exit(1);
  }
}

// Names that try to leave the output folder, and plain ones.
std::string OddPackage() {
  // The length is passed so the name keeps its NUL and the "pad" bytes after it (14 + 1 + 3 = 18).
  return BuildPackage({{"menu.tga", "TGA-DATA"},
                       {"readme", "plain"},
                       {std::string("..\\..\\evil.txt\0pad", 18), "evil"},
                       {"../../up.wav", "up"},
                       {"C:\\boot.ini", "boot"},
                       {"/abs/x.y", "abs"},
                       {"name..", "dots"},
                       {"a.b:c", "colon"}});
}

std::string SmallPackage() {
  // The last entry has empty data.
  return BuildPackage({{"logo.tga", "LOGO"}, {"tune.wav", "RIFF...."}, {"x.tga", ""}});
}

std::string Description(const KeyLines& more_init) {
  SectionFileWriter w;
  for (const auto& [key, value] : more_init) w.Line(key + "=" + value);
  w.Line("[END OF Init]");
  // Block 1's size, 0x38, is twice 0x1C and covers the two records Exe puts at 0x60 and 0x7C.
  // Block 0's offset, 0x20, is where Exe puts "START".
  w.Block(0, 0x20, 0x10, 1).Block(1, 0x60, 0x38, 2).Block(2, 0x40, 0x8, 3);
  return w.Text();
}

std::string Exe() {
  return ExeBuilder(0x100)
      .Bytes(0x20, std::string("START\0", 6))
      .Record(0x60, 0x48A340, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f})
      .Record(0x7C, 0x48A350, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f})
      .Data();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skerrow-fuzz-seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  // Both packages are built once and reused across targets.
  const std::string small = SmallPackage(), odd = OddPackage();

  Seed(dir, "extract_fuzz", 0, {small});
  Seed(dir, "extract_fuzz", 1, {odd, small});
  Seed(dir, "extract_fuzz", 2, {BuildPackage({})});
  Seed(dir, "extract_fuzz", 3, {BuildPackage({{"big.tga", "x", 0, std::nullopt, 0x7FFFFFFF}})});
  Seed(dir, "extract_fuzz", 4, {odd, small}, "space 20\n");
  Seed(dir, "extract_fuzz", 5, {small, odd}, "read 1 60\nrefuse 0\n");

  // The lines name the replacement files relative to out/. "missing" names nothing, and r2 is an
  // empty file.
  Seed(dir, "rebuild_fuzz", 0, {small, "../in/r1\r\nmissing\r\n../in/r2\r\n", "NEW LOGO", ""});
  // "src.dat" resolves to out/src.dat, the output itself. The lines also include an absolute path
  // that does not exist, the source, and "..".
  Seed(dir, "rebuild_fuzz", 1, {odd, "/nowhere/x\r\nsrc.dat\r\n../in/src.dat\r\n..\r\n", "r"});
  Seed(dir, "rebuild_fuzz", 2, {BuildPackage({}), ""});
  Seed(dir, "rebuild_fuzz", 3,
       {BuildPackage({{"a.tga", "aa"}, {"b.tga", "bb"}}, {std::nullopt, "GAP"}), "x\r\ny\r\n"});
  Seed(dir, "rebuild_fuzz", 4, {small, "../in/r1\r\n", "NEW LOGO"}, "sync 0\n");
  Seed(dir, "rebuild_fuzz", 5, {small, "../in/r1\r\n", "NEW LOGO"}, "rename 0\n");
  // in/ holds r1 and src.dat, so "read 1 3" makes reading byte 3 of src.dat fail.
  Seed(dir, "rebuild_fuzz", 6, {small, "../in/r1\r\n", "NEW LOGO"}, "space 30\nread 1 3\n");

  Seed(dir, "replay_fuzz", 0,
       {"#Format: DAT\r\n#Source: ../in/f1\r\n../in/f2\r\nmissing\r\n../out/x\r\n", small,
        "EDITED"});
  Seed(dir, "replay_fuzz", 1,
       {"#Format: TRC\r\n#Source: ../in/f1\r\n",
        Description({{"[Init]", ""},
                     {"Source", "../in/f2"},
                     {"Target", "../in/f3"},
                     {"CodeTable", "../in/f4"},
                     {"BlockSize", "0x1C"}}),
        Exe(), "[Block#0]\r\nValue=HELLO\r\n[Block#1]\r\nValue=AB C\r\n", IdentityCodeTable()});
  // Two log sections in one log. The first names the same entry file three times, and the second
  // has only empty entry lines.
  Seed(dir, "replay_fuzz", 2,
       {"#Format: DAT\r\n#Source: ../in/f1\r\n../in/f3\r\n../in/f3\r\n../in/f3\r\n"
        "#Format: DAT\r\n#Source: ../in/f2\r\n\r\n\r\n\r\n",
        small, odd, "R"});
  Seed(dir, "replay_fuzz", 3,
       {"#Format: DAT\r\n#Source: ../in/f1\r\n../in/f2\r\n", small, "EDITED"},
       "space 40\nsync 1\n");

  // The [Open] section is never closed.
  const std::string ini = SectionFileWriter()
                              .Init({{"Source", "game.exe"}, {"BlockSize", "0x1C"}})
                              .Block(0, 0x10, 0x20, 1)
                              .Line("[Open]")
                              .Line("Key=never ends")
                              .Text();
  // The queries include a lower-case "init" and a line "None" with no tab.
  Seed(dir, "section_fuzz", 0,
       {ini, "Init\tSource\ninit\tBlockSize\nBlock#0\tSize\nOpen\tMissing\nNone\n", "[b]\r\n"});
  // The length keeps the NUL between "K=v" and "[B]" (7 + 1 + 4 = 12).
  Seed(dir, "section_fuzz", 1, {std::string("[A]\nK=v\0[B]\n", 12), "A\tK\nB\tK\n", ""});
  Seed(dir, "section_fuzz", 2, {ini, "Init\tSource\n", "[b]\r\n"}, "space 10\n");
  Seed(dir, "section_fuzz", 3, {ini, "Init\tSource\n", "[b]\r\n"}, "read 1 2\nrename 0\n");
  // Saved by Windows tools: a UTF-8 byte order mark, UTF-16 with its mark.
  Seed(dir, "section_fuzz", 4, {"\xEF\xBB\xBF" + ini, "Init\tSource\n", "[b]\r\n"});
  Seed(dir, "section_fuzz", 5,
       {Utf16Bytes(u"\uFEFF[A]\r\nK=\u00E9\r\n[END OF A]\r\n", TByteOrder::kLittle), "A\tK\n",
        "[b]\r\n"});

  const std::string tail = Description({{"BlockSize", "0x1C"}});
  Seed(dir, "text_extract_fuzz", 0, {tail, Exe()});
  // A zero BlockSize against the same blocks.
  Seed(dir, "text_extract_fuzz", 1, {Description({{"BlockSize", "0x0"}}), Exe()});
  Seed(dir, "text_extract_fuzz", 2, {tail, Exe()}, "space 5\n");
  Seed(dir, "text_extract_fuzz", 3, {tail, Exe()}, "read 0 100\nrefuse 0\n");

  const std::string target = "[Block#0]\r\nValue=HELLO\r\n[Block#1]\r\nValue=AB C\r\n";
  Seed(dir, "text_insert_fuzz", 0, {tail, Exe(), target, IdentityCodeTable()});
  // The target has a block header and no Value line, and the last part is five bytes.
  Seed(dir, "text_insert_fuzz", 1, {tail, Exe(), "[Block#0]\r\n", "short"});
  Seed(dir, "text_insert_fuzz", 3, {tail, Exe(), target, IdentityCodeTable()}, "readonly 1\n");
  Seed(dir, "text_insert_fuzz", 4, {tail, Exe(), target, IdentityCodeTable()}, "read 1 100\n");

  // A UTF-8 mark, é as two bytes, an underscore and a "{43}" escape in the text, with a table file
  // that maps those codes.
  Seed(
      dir, "text_insert_fuzz", 2,
      {tail, Exe(), "\xEF\xBB\xBF[Block#0]\r\nValue=H\xC3\xA9LLO\r\n[Block#1]\r\nValue=A_B{43}\r\n",
       "41=A\r\n42=B\r\n43=C\r\n48=H\r\n4C=L\r\n4F=O\r\n20=_\r\n80=\xC3\xA9\r\n", "tbl"});

  // Both 41 and 61 map to "A", and 90 maps to the two letters "th".
  const std::string table =
      "41=A\r\n42=B\r\n20= \r\n80=\xC3\xA9\r\n90=th\r\n74=t\r\n68=h\r\n"
      "61=A\r\n7B={\r\n34=4\r\n31=1\r\n7D=}\r\n";
  Seed(dir, "table_file_fuzz", 0,
       {table, "AB \x80\x74\x68\x61\x7B\x34\x31\x7D\x0A",
        "th{41}\xC3\xA9"
        "A"});
  // Code 41 is listed twice, with different letters, behind a UTF-8 mark.
  Seed(dir, "table_file_fuzz", 1,
       {"\xEF\xBB\xBF"
        "41=A\n41=B\n",
        "A", ""});
  return 0;
}
