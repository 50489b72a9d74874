// The power cut after each file-system call of every operation that writes: nothing the user
// had is lost (power_cut_sweep.h says what that means). The counts are printed, one line an
// operation.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/run_engine.h"
#include "app/saved_files.h"
#include "support/exe_builder.h"
#include "support/package_builder.h"
#include "support/power_cut_sweep.h"
#include "support/recording_observer.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

using testing::SweepPowerCuts;
using testing::TPowerCutCase;
using testing::TPowerCutCount;

// A run whose user has agreed to replace the files of the output folder: the cases below
// extract over an edited entry file, which must then be replaced whole or not at all.
void Run(TFileSystem& files, TInputKind kind, const std::string& input, const std::string& out) {
  // The engine works on whatever file system it is given, so under the sweep every call it makes
  // lands on the sweep's memory file system.
  TRunEngine engine(files);
  // Run's result is cast away: each case is judged by the files it leaves, not by what the run
  // reports.
  testing::TRecordingObserver observer;
  (void)engine.Run(engine.Plan({kind, {input}, out, /*Overwrite=*/true}), observer);
}

// Three entries; the first, menu.txt, is extracted as /work/txt/00000000.txt: the folder is named
// by its extension and the file by its index in eight hex digits.
std::string MenuPackage() {
  return testing::BuildPackage({{"menu.txt", "Start\r\nOptions\r\n"},
                                {"logo.bin", std::string("\x01\x02\x03\x04\x05\x06", 6)},
                                {"readme", "plain entry"}});
}

// The menu package in /game, extracted into /work, one entry file edited since.
void ExtractedAndEdited(TMemoryFileSystem& files) {
  files.AddFile("/game/menu.dat", MenuPackage());
  Run(files, TInputKind::kPackage, "/game/menu.dat", "/work");
  // Replaces extracted entry 0 with different text, so a rebuild has an edit to carry, and a later
  // extraction has an edited file to overwrite.
  files.AddFile("/work/txt/00000000.txt", "Begin\r\nSettings\r\n");
}

// Two blocks whose values differ from the executable's "Start" and "Quit", so an insertion changes
// both halves of game.exe.
constexpr const char* kTranslation =
    "[Block#0]\r\nValue=Begin\r\n[End of Block#0]\r\n"
    "[Block#1]\r\nValue=Leave\r\n[End of Block#1]\r\n";

// A game executable with two text blocks, one in each half of the file (so that a torn write
// mixes old and new blocks), its description and code table in /game.
void GameText(TMemoryFileSystem& files) {
  // 0x100 bytes in all. Block 0 sits at 0x10, in the first half; block 1 sits at 0xC0, past the
  // 0x80 midpoint.
  testing::ExeBuilder exe(0x100);
  exe.Bytes(0x10, std::string("Start\0\0\0", 8));
  exe.Bytes(0xC0, std::string("Quit\0\0\0\0", 8));
  files.AddFile("/game/game.exe", exe.Data());
  files.AddFile("/game/codes.bin", testing::IdentityCodeTable());
  // Each block of the description covers the 8 bytes written at its offset above.
  files.AddFile("/game/menu.trc", testing::SectionFileWriter()
                                      .Init({{"Source", "/game/game.exe"},
                                             {"Target", "/work/menu.txt"},
                                             {"CodeTable", "/game/codes.bin"}})
                                      .Block(0, 0x10, 8, 1)
                                      .Block(1, 0xC0, 8, 1)
                                      .Text());
}

// The game's text translated in /work/menu.txt, with the log that puts it back.
void TranslatedText(TMemoryFileSystem& files) {
  GameText(files);
  files.AddFile("/work/menu.txt", kTranslation);
  files.AddFile("/work/insert.log", "#Format: TRC\r\n#Source: /game/menu.trc\r\n");
}

// Each case has a name, a setup on the memory file system, the operation that is swept, a list of
// files that name other files, and a path set only for the insertions, which rewrite
// /game/game.exe.
std::vector<TPowerCutCase> Operations() {
  return {
      {"extraction",
       [](TMemoryFileSystem& files) {
         files.AddFile("/game/menu.dat", MenuPackage());
         // An earlier result log for another package, which the extraction replaces; notes.txt is
         // a file of the user's own, which no cut may touch.
         files.AddFile("/work/result.log", "#Format: DAT\r\n#Source: /game/old.dat\r\n");
         files.AddFile("/work/txt/00000000.txt", "Begin\r\nSettings\r\n");
         files.AddFile("/work/notes.txt", "the user's own notes");
       },
       [](TFileSystem& files) { Run(files, TInputKind::kPackage, "/game/menu.dat", "/work"); },
       {"/work/result.log"},
       ""},
      {"rebuild",
       [](TMemoryFileSystem& files) {
         ExtractedAndEdited(files);
         (void)files.AddFolder("/build");
       },
       [](TFileSystem& files) { Run(files, TInputKind::kLog, "/work/result.log", "/build"); },
       {},
       ""},
      {"rebuild replacing a package",
       [](TMemoryFileSystem& files) {
         ExtractedAndEdited(files);
         // An installed package with a single entry, which the rebuild replaces with the
         // three-entry one.
         files.AddFile("/install/menu.dat", testing::BuildPackage({{"old.txt", "installed"}}));
       },
       [](TFileSystem& files) { Run(files, TInputKind::kLog, "/work/result.log", "/install"); },
       {},
       ""},
      {"text extraction",
       [](TMemoryFileSystem& files) {
         GameText(files);
         files.AddFile("/work/menu.txt", kTranslation);
         // Earlier outputs of a text extraction, which a cut must leave whole, either old or new.
         files.AddFile("/work/Vals.txt", "earlier values\r\n");
       },
       [](TFileSystem& files) { Run(files, TInputKind::kText, "/game/menu.trc", "/work"); },
       {"/work/result.log"},
       ""},
      {"insertion with its .bak",
       [](TMemoryFileSystem& files) { TranslatedText(files); },
       [](TFileSystem& files) { Run(files, TInputKind::kLog, "/work/insert.log", "/work"); },
       {},
       "/game/game.exe"},
      {"insertion after a game update",
       [](TMemoryFileSystem& files) {
         TranslatedText(files);
         // A .bak older than the current executable (0x80 bytes, against 0x100), so insertion
         // finds a backup that does not match the game it rewrites.
         files.AddFile("/game/game.exe.bak", testing::ExeBuilder(0x80).Data());
       },
       [](TFileSystem& files) { Run(files, TInputKind::kLog, "/work/insert.log", "/work"); },
       {},
       "/game/game.exe"},
      {"Save list",
       [](TMemoryFileSystem& files) {
         TranslatedText(files);
         // The list already names an older log; saving it names the two current logs instead.
         files.AddFile("/work/project.lst", "/work/old.log\r\n");
       },
       [](TFileSystem& files) {
         SaveProjectList(files, "/work/project.lst", {"/work/insert.log", "/work/result.log"});
       },
       {"/work/project.lst"},
       ""},
      {"Save results",
       [](TMemoryFileSystem& files) { files.AddFile("/work/results.rtf", "{\\rtf1 earlier}"); },
       [](TFileSystem& files) {
         SaveResults(files, "/work/results.rtf", "menu.dat: 3 entries extracted\n");
       },
       {},
       ""},
  };
}

TEST(PowerCutSweep, NothingTheUserHadIsLost) {
  for (const TPowerCutCase& operation : Operations()) {
    SCOPED_TRACE(operation.Name);
    const TPowerCutCount count = SweepPowerCuts(operation);
    std::printf("power cut sweep: %-30s %3d calls, %4d cuts tried, %d losses\n",
                operation.Name.c_str(), count.Calls, count.Cuts, count.Losses);
    EXPECT_GT(count.Calls, 0);
    // Six cuts at each of Calls + 1 places: with 12 calls, the sweep must try 78 cuts.
    EXPECT_EQ(count.Cuts, 6 * (count.Calls + 1));
    EXPECT_EQ(count.Losses, 0);
    for (const std::string& finding : count.Findings) ADD_FAILURE() << finding;
  }
  // Flushes the printed counts so they appear even when stdout is buffered.
  std::fflush(stdout);
}

// The sweep itself finds what a careless writer loses.
TEST(PowerCutSweep, FindsTheLossesOfCarelessWrites) {
  const auto userFile = [](TMemoryFileSystem& files) {
    files.AddFile("/work/notes.txt", "the user's notes");
  };
  const auto write = [](TFileSystem& files, const std::string& path, bool sync) {
    const auto file = files.Open(path, TFileStream::Mode::kCreate);
    // 17 is the length of "new notes, longer".
    file->WriteBuffer("new notes, longer", 17);
    // Only the in-place case syncs, and it still loses data: a cut can land between the truncation
    // on create and the write.
    if (sync) file->Sync();
    file->Close();
  };
  const struct {
    const char* name;
    std::function<void(TFileSystem&)> operation;
    std::vector<std::string> naming;
  } cases[] = {
      {"rewritten in place", [&](TFileSystem& f) { write(f, "/work/notes.txt", true); }, {}},
      {"renamed over it unflushed",
       [&](TFileSystem& f) {
         // The new file is never synced before it is renamed over notes.txt, so a cut after the
         // rename can leave it empty or torn.
         write(f, "/work/.notes.new", false);
         (void)f.Replace("/work/.notes.new", "/work/notes.txt");
         (void)f.SyncFolder("/work");
       },
       {}},
      {"a list naming a file not yet on the disk",
       [&](TFileSystem& f) {
         // entry.bin is never synced while the list that names it is, so a cut can leave the list
         // pointing at a file that is not on the disk.
         write(f, "/work/entry.bin", false);
         const auto list = f.Open("/work/list.lst", TFileStream::Mode::kCreate);
         // 17 bytes: "/work/entry.bin" is 15, plus CR LF.
         list->WriteBuffer("/work/entry.bin\r\n", 17);
         list->Sync();
         list->Close();
         (void)f.SyncFolder("/work");
       },
       {"/work/list.lst"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TPowerCutCount count = SweepPowerCuts({c.name, userFile, c.operation, c.naming, ""});
    // Every careless case must register losses and report findings, which shows that the sweep can
    // detect a loss at all.
    EXPECT_GT(count.Losses, 0);
    EXPECT_FALSE(count.Findings.empty());
  }
}

}  // namespace
}  // namespace skerrow
