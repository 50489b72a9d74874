// skerrow-replay-timing: replays result logs exactly as skerrow-batch does, and tells how the
// time divides between the replay itself (loading the log, walking its lines, opening the
// sources, the status line) and the format handlers it calls (the rebuilds).
//
//   skerrow-replay-timing --out DIR [--kind KIND] FILE...   (the options of skerrow-batch)
//
// Prints one line: "total <seconds> handlers <seconds> calls <n>".
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/handler_set.h"
#include "cli/batch_options.h"
#include "cli/batch_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// Forwards to the real handlers and adds up the time spent inside them.
class TTimedHandlers : public skerrow::THandlerSet {
 public:
  double Seconds() const { return std::chrono::duration<double>(inside_).count(); }
  int Calls() const { return calls_; }

  void ExtractPackage(const skerrow::THandlerContext& run, const std::string& path,
                      skerrow::TWrittenEntries& written, skerrow::TResultLines& lines) override {
    Timed([&] { skerrow::DefaultHandlers().ExtractPackage(run, path, written, lines); });
  }
  int32_t RebuildPackage(const skerrow::THandlerContext& run, skerrow::TFileStream& source,
                         const skerrow::TStringList& lines, int32_t firstLine,
                         const std::string& outputPath) override {
    int32_t next = 0;
    Timed([&] {
      next = skerrow::DefaultHandlers().RebuildPackage(run, source, lines, firstLine, outputPath);
    });
    return next;
  }
  void ExtractExeText(const skerrow::THandlerContext& run, const std::string& path,
                      skerrow::TSectionReader& sections) override {
    Timed([&] { skerrow::DefaultHandlers().ExtractExeText(run, path, sections); });
  }
  void InsertExeText(const skerrow::THandlerContext& run, const std::string& path,
                     skerrow::TSectionReader& sections) override {
    Timed([&] { skerrow::DefaultHandlers().InsertExeText(run, path, sections); });
  }

 private:
  template <typename Call>
  void Timed(Call call) {
    ++calls_;
    const auto start = Clock::now();
    try {
      call();
    } catch (...) {
      inside_ += Clock::now() - start;
      throw;
    }
    inside_ += Clock::now() - start;
  }

  Clock::duration inside_{};
  int calls_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace skerrow;
  const TParsedOptions parsed = ParseBatchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Options || parsed.Options->Help || parsed.Options->Version) {
    std::fprintf(stderr, "usage: skerrow-replay-timing --out DIR [--kind KIND] FILE...\n");
    return 2;
  }
  TTimedHandlers handlers;
  const auto start = Clock::now();
  const int status = RunBatchFiles(*parsed.Options, handlers);
  const double total = std::chrono::duration<double>(Clock::now() - start).count();
  if (status != 0) return status;
  std::printf("total %.6f handlers %.6f calls %d\n", total, handlers.Seconds(), handlers.Calls());
  return 0;
}
