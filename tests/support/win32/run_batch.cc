/*
 * Starts a program with standard output and error redirected to files in a scratch folder and
 * standard input read from NUL, waits for it to exit, and reads the captured text back. Each
 * argument is quoted on its own so that the child's C runtime splits the command line back into
 * the same strings.
 */
#include <windows.h>

#include <stdexcept>

#include "platform/win32/wide_text.h"
#include "support/run_batch.h"
#include "support/temp_dir.h"

#ifndef SKERROW_BATCH_PATH
#define SKERROW_BATCH_PATH "skerrow-batch.exe"
#endif

namespace skerrow::testing {

namespace {

std::wstring Wide(const std::string& text) {
  std::wstring wide;
  if (!WidenText(text, wide)) throw std::runtime_error("not UTF-8: " + text);
  return wide;
}

// One argument as the C runtime of the started program splits it again: in quotes, with
// backslashes doubled where a quote follows them.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them; before a quote they are doubled, plus
    // one more to escape the quote. For example, a\"b becomes a\\\"b, one backslash turning into
    // three.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  // The handles are made inheritable so that the child receives them, since CreateProcessW is
  // called with bInheritHandles TRUE.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a capture file");
  return handle;
}

}  // namespace

TBatchResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                        const std::string& cwd) {
  TempDir capture;
  const std::string out = capture.File("out"), err = capture.File("err");
  std::wstring command = Quoted(Wide(program));
  for (const auto& arg : args) command += L" " + Quoted(Wide(arg));

  HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE o = Inheritable(Wide(out), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE e = Inheritable(Wide(err), GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = o;
  startup.hStdError = e;
  PROCESS_INFORMATION child = {};
  const std::wstring folder = cwd.empty() ? std::wstring() : Wide(cwd);
  // command.data() is passed because CreateProcessW may write into the command line; the parent
  // closes its copies right afterwards, so only the child holds the capture files open.
  const BOOL started =
      ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &child);
  ::CloseHandle(in);
  ::CloseHandle(o);
  ::CloseHandle(e);
  if (!started) throw std::runtime_error("cannot start " + program);
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(child.hProcess, &code);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);

  TBatchResult result;
  result.ExitCode = static_cast<int>(code);
  result.Out = ReadFile(out);
  result.Err = ReadFile(err);
  return result;
}

}  // namespace skerrow::testing
