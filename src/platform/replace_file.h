// Writing a whole file over the one at a path without ever leaving it cut short.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_system.h"

namespace skerrow {

// Writes text to path the way a lock file does: into a file beside it, renamed over it when
// complete, the old file's permissions kept; a new file is made the same way. Everything the
// program wrote before goes on the disk first (the files the text names), then the text, then
// its folder: a power cut leaves the old file or the new one, and the new one only once what it
// names is on the disk. Where no file can be made beside an existing one (a folder that only
// allows writing the file itself) or the path is a link, the file is rewritten in place, and its
// old bytes are written back when that fails. A file already holding text is left alone. A file
// there that this process may not write raises "Cannot create file %s"; a short write, a failed
// flush or a failed close raises "Stream write error" and leaves the old file as it was (or no
// file, where there was none); only when an in-place rewrite fails and its old bytes cannot be
// put back either does the error go on to name the file that may be left half written. Every
// error names path and carries the system's reason. (Not named ReplaceFile: Windows' headers
// make that name a macro.)
void WriteFileReplacing(TFileSystem& files, const std::string& path, const std::string& text);
// The same for a text too long to be held whole: size bytes, which write puts into the stream it
// is given, the same each time it is called (it may be called more than once).
void WriteFileReplacing(TFileSystem& files, const std::string& path, int64_t size,
                        const std::function<void(TFileStream&)>& write);

}  // namespace skerrow
