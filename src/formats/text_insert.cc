// InsertExeText: the edited text of every block, turned into the game's codes by the code
// table (code_table.h), back into the executable in place, as text_insertion.h works it out.
//
// Every block is checked and every write computed before the first byte is written, so a
// description or target that is wrong anywhere leaves the executable as it was. Before that
// first byte, the executable's original is kept as <executable>.bak (executable_backup.h); the
// bytes that the blocks may be given are no difference between the two.
#include "formats/executable_backup.h"
#include "formats/format_handlers.h"
#include "formats/text_insertion.h"
#include "platform/error.h"

namespace skerrow {

void InsertExeText(const THandlerContext& run, const std::string& descriptionPath,
                   TSectionReader& description) {
  TFileSystem& files = run.Files;
  const std::unique_ptr<TFileStream> exe =
      OpenDescribedExecutable(files, description, descriptionPath, TFileStream::Mode::kReadWrite);
  TProblems problems;

  const TInsertion insertion = PlanInsertion(files, description, descriptionPath, *exe, problems);
  for (const TProblem& problem : problems) {
    if (problem.IsError()) throw Error(problem.Text());
  }
  if (insertion.Writes.empty()) return;
  const TKeptCopies kept = KeepOriginalExecutable(files, *exe, insertion.Reach);
  for (const TInsertion::TWrite& write : insertion.Writes) {
    exe->Seek(write.Position);
    exe->WriteBuffer(write.Bytes.data(), write.Bytes.size());
  }
  // Patched in place: until its bytes are on the disk, a power cut may leave any mixture of
  // old and new blocks, which only the .bak made above puts right.
  exe->Sync();
  exe->Close();
  run.Done.Record(TWork::Kind::kBlocksInserted, insertion.Blocks, exe->Path(),
                  files.AbsolutePath(kept.Backup),
                  kept.Older.empty() ? std::string() : files.AbsolutePath(kept.Older));
}

}  // namespace skerrow
