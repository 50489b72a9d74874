// Reasons for failures that a file system tells by itself rather than hears from the system:
// the in-memory file system's failures, a file that ends before an exact read, and the Windows
// codes shown in words of their own. Where POSIX has the failure, the words are its own (as
// glibc's strerror gives them, in lower case), so a reason reads the same on every file system.
#pragma once

namespace skerrow::reasons {

inline constexpr char kNoSuchFile[] = "no such file or directory";
inline constexpr char kNotAFolder[] = "not a directory";
inline constexpr char kIsAFolder[] = "is a directory";
inline constexpr char kExists[] = "file exists";
inline constexpr char kFolderNotEmpty[] = "directory not empty";
inline constexpr char kPermissionDenied[] = "permission denied";
inline constexpr char kNoSpace[] = "no space left on device";
inline constexpr char kInputOutput[] = "input/output error";
inline constexpr char kBadFile[] = "bad file descriptor";  // not open for that, or closed
inline constexpr char kInvalidArgument[] = "invalid argument";

// An exact read that met the end of the file first.
inline constexpr char kEndOfFile[] = "unexpected end of file";

// Windows only: another program holds the file open without sharing it, or locks a range.
inline constexpr char kInUse[] = "it is in use by another program";
// Windows' own words for ERROR_ACCESS_DENIED.
inline constexpr char kAccessDenied[] = "access is denied";
// Windows: a device ("NUL", "COM1") or a pipe, which no operation streams as a file.
inline constexpr char kNotADiskFile[] = "not a file on a disk";

}  // namespace skerrow::reasons
