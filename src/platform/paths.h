// Byte-string paths: their parts, joining, and making a folder with its parents.
//
// Paths are taken byte for byte and never normalised. Every rule that splits a path treats
// "\", "/" and ":" as separators on every platform, so a name read from a game file can never
// reach outside the folder it is joined to. Joining uses the platform's own separator.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace skerrow {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for "\", "/" and ":".
bool IsPathSeparator(char c);

// True for what the platform itself takes as a separator between folders: "/", and on Windows
// "\" too.
bool IsFolderSeparator(char c);

// The text after the last separator ("C:\notes\run1.txt" gives "run1.txt").
std::string FileNamePart(const std::string& path);

// The folder that holds path: the text up to and with its last folder separator
// (IsFolderSeparator), or "." for a bare name.
std::string FolderPart(const std::string& path);

// From the last "." that no separator follows, dot included; empty when there is none.
std::string ExtractExt(const std::string& path);

// Replaces the extension of the file name part by ext (dot included), or appends ext when the
// name has none: "menu.old.trc" gives "menu.old.txt".
std::string ChangeExt(const std::string& path, const std::string& ext);

// a + separator + b, as plain concatenation: a root "C:\" or "/" gives a doubled separator.
std::string JoinPath(const std::string& a, const std::string& b);

// Creates path with every missing parent, parents first; a path is cut into its folders at
// both "\" and "/". Raises "Unable to create directory" for an empty path; done when the
// folder exists afterwards, else failed for the reason of the first folder that could not be
// made, which begins with that folder's path when it is a parent of path
// ("/x/locked/new: permission denied").
TFileResult ForceDirectories(TFileSystem& files, const std::string& path);

}  // namespace skerrow
