/*
 * Runs a program in a forked child with stdin from /dev/null and stdout and stderr sent to files
 * in a temporary folder, then waits for it and returns its exit code with both files read back.
 */
#include "support/run_batch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/temp_dir.h"

#ifndef SKERROW_BATCH_PATH
#define SKERROW_BATCH_PATH "skerrow-batch"
#endif

namespace skerrow::testing {

TBatchResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                        const std::string& cwd) {
  TempDir capture;
  const std::string out = capture.File("out"), err = capture.File("err");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    // In the child, exit code 127 stands for any failure to set up the redirections, the working
    // folder or the program's start.
    if (o < 0 || e < 0 || in < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    // execv takes non-const char pointers, so the program name and arguments are copied into
    // strings whose buffers stay alive until exec.
    std::vector<std::string> copies(args);
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(name.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  TBatchResult result;
  // A child ended by a signal reports 128 plus the signal number: SIGKILL (9) gives 137.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Out = ReadFile(out);
  result.Err = ReadFile(err);
  return result;
}

}  // namespace skerrow::testing
