// Runs the real skerrow-batch program and collects what it printed and its exit status.
#pragma once

#include <string>
#include <vector>

namespace skerrow::testing {

struct TBatchResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Runs program with args in the folder cwd (the current one when empty), stdin empty, and
// collects what it wrote.
TBatchResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                        const std::string& cwd = "");

// Runs skerrow-batch so.
inline TBatchResult RunBatch(const std::vector<std::string>& args, const std::string& cwd = "") {
  return RunProgram(SKERROW_BATCH_PATH, args, cwd);
}

}  // namespace skerrow::testing
