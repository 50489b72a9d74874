/*
 * Builds Error values, turns them into the text shown to a person, reduces a system's raw error
 * text to a short reason, and throws the system's standard messages. FullMessage reads the path,
 * the reason and the flag that the constructors and NamingPath set, and the Throw helpers feed
 * paths and reasons in.
 */
#include "platform/error.h"

#include <utility>

namespace skerrow {

Error::Error(const std::string& message, std::string path, std::string reason)
    : std::runtime_error(message), path_(std::move(path)), reason_(std::move(reason)) {}

Error Error::NamingPath(const std::string& message, std::string path, std::string reason) {
  Error error(message, std::move(path), std::move(reason));
  // The flag is set after construction, so FullMessage leaves the path out of the text it appends.
  error.message_names_path_ = true;
  return error;
}

std::string FullMessage(const std::exception& error) {
  std::string text = error.what();
  const auto* own = dynamic_cast<const Error*>(&error);
  // Exceptions of other types carry no path or reason, so their text is returned as it is.
  if (own == nullptr) return text;
  if (!own->Path().empty() && !own->MessageNamesPath()) text += ": " + own->Path();
  if (!own->Reason().empty()) text += ": " + own->Reason();
  return text;
}

namespace {

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}

bool IsBreak(char c) {
  return c == '\r' || c == '\n' || c == '\t';
}

}  // namespace

std::string ReasonFromSystemText(std::string_view text) {
  std::string reason;
  reason.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsBreak(text[i])) {
      reason += text[i];
    } else if (i == 0 || !IsBreak(text[i - 1])) {
      reason += ' ';
    }
  }
  const size_t first = reason.find_first_not_of(' ');
  // Text made only of blanks and breaks gives an empty reason.
  if (first == std::string::npos) return std::string();
  reason.erase(0, first);
  while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.')) reason.pop_back();
  // "No space left on device" reads as a reason; "NTFS" and "I/O" stay as they are.
  const std::string_view word = std::string_view(reason).substr(0, reason.find(' '));
  // A single letter never counts as written in capitals, so "A disk error" becomes "a disk error".
  bool capitals = word.size() > 1;
  // Only lower-case letters spoil capitals, so digits and signs do not: the "I/O" of "I/O error"
  // keeps its capital.
  for (char c : word) capitals = capitals && !IsLower(c);
  if (!reason.empty() && IsUpper(reason[0]) && !capitals)
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return reason;
}

void ThrowCannotOpen(const std::string& path, const std::string& reason) {
  throw Error::NamingPath("Cannot open file " + path, path, reason);
}
void ThrowCannotCreate(const std::string& path, const std::string& reason) {
  throw Error::NamingPath("Cannot create file " + path, path, reason);
}
void ThrowReadError() {
  throw Error("Stream read error");
}
void ThrowReadError(const std::string& path, const std::string& reason) {
  throw Error("Stream read error", path, reason);
}
void ThrowWriteError() {
  throw Error("Stream write error");
}
void ThrowWriteError(const std::string& path, const std::string& reason) {
  throw Error("Stream write error", path, reason);
}
void ThrowListIndex(long long index) {
  throw Error("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace skerrow
