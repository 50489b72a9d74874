// The one error type of the system: an exception that carries the message text shown to the
// user and, beside it, what the message concerns: the path of the file or folder and the
// system's reason for the failure. Only a front end's error display catches it.
//
// what() is the system's own message text, exactly as it has always been ("Cannot open file
// /x/menu.dat", "Stream write error"): tests and users' scripts compare it. The text for a
// person is FullMessage(): what(), then the path when what() does not name it already, then
// the reason, each joined by ": ". So the system's text always stands first:
//
//   Cannot open file /x/menu.dat: permission denied
//   Stream write error: /x/out/menu.dat: no space left on device
//   Stream read error: /x/menu.dat: unexpected end of file
//   Cannot create file /x/out/menu.dat: it is in use by another program  (Windows)
//   Stream read error                                                   (nothing known beside)
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skerrow {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  // An error about the file or folder at path, which message does not name, that failed for
  // reason. Either may be empty when it is not known.
  Error(const std::string& message, std::string path, std::string reason);
  // The same for a message that names path itself ("Cannot open file %s"): FullMessage()
  // does not repeat it.
  static Error NamingPath(const std::string& message, std::string path, std::string reason);

  // The file or folder the error concerns; empty when none is known.
  const std::string& Path() const { return path_; }
  // Why the system failed, as one short lower-case line without a final period ("no space
  // left on device", "permission denied"); empty when it is not known.
  const std::string& Reason() const { return reason_; }
  // what() names Path() itself.
  bool MessageNamesPath() const { return message_names_path_; }

 private:
  std::string path_;
  std::string reason_;
  bool message_names_path_ = false;
};

// The message for a person: what(), then ": " + Path() unless what() names it or there is
// none, then ": " + Reason() when there is one. Any other exception gives its what().
std::string FullMessage(const std::exception& error);

// A system's message text as a reason: one line (each run of line breaks and tabs becomes one
// blank), no blanks around it, no final period, and the first letter in lower case unless the
// first word is written in capitals (an abbreviation: "I/O", "NTFS").
std::string ReasonFromSystemText(std::string_view text);

// The system's own message texts, each with the path and the reason where the caller knows
// them.
[[noreturn]] void ThrowCannotOpen(const std::string& path,
                                  const std::string& reason = {});  // "Cannot open file %s"
[[noreturn]] void ThrowCannotCreate(const std::string& path,
                                    const std::string& reason = {});  // "Cannot create file %s"
[[noreturn]] void ThrowReadError();                                   // "Stream read error"
[[noreturn]] void ThrowReadError(const std::string& path, const std::string& reason);
[[noreturn]] void ThrowWriteError();  // "Stream write error"
[[noreturn]] void ThrowWriteError(const std::string& path, const std::string& reason);
[[noreturn]] void ThrowListIndex(long long index);  // "List index out of bounds (%d)"

}  // namespace skerrow
