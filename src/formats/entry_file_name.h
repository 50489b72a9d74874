// The file that package extraction gives an entry: in the type folder of its extension, named
// by the entry index as eight upper-case hexadecimal digits and the extension; when a package
// extracted earlier in the same run took that path, by the digits, "_" + n and the extension.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/path_key_set.h"

namespace skerrow {

// The extension of a stored name as entry files take it: from the last "." that no "\", "/"
// or ":" follows, dot included. An extension holding a CR or an LF byte is no extension (the
// entry file lands in the output folder itself): a result log names every entry file on a
// line of its own and cannot carry a line break. On Windows it is WindowsSafeExtension's.
std::string EntryExtension(const std::string& storedName);

// An extension (dot included) that gives a type folder and an entry file Windows can make.
// Windows cannot make a file or folder that ends in a blank or a dot (it drops them, and the
// entry would land on another's file), nor one named as a device: CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0-COM9, LPT0-LPT9 and COM or LPT with a superscript 1, 2 or 3, in any letter
// case, also with blanks after it. Nor does it take the bytes 1-31 or any of < > " | ? * in
// a name. Such an extension gets a "_" at its end, after each such character is made a "_"
// too: ".con" gives ".con_", ".tga " gives ".tga _", "." gives "._", ".a?b" gives ".a_b_".
// Any other extension stays as it is. (Where two entries end up with one name, the run's
// rule for entry files already written keeps them apart.)
std::string WindowsSafeExtension(const std::string& ext);

// The type folder for ext (an EntryExtension) below outputDir: outputDir joined with ext
// without its dot, which for no extension gives outputDir with a separator after it.
std::string EntryTypeFolder(const std::string& outputDir, const std::string& ext);

// The path in folder (an EntryTypeFolder) for entry index with extension ext that no entry
// file written earlier in the run has (written holds their PathKey in files): <digits><ext> when
// free, else <digits>_<n><ext> with the smallest free n from 2 on.
std::string UnwrittenEntryPath(TFileSystem& files, const TPathKeySet& written,
                               const std::string& folder, uint32_t index, const std::string& ext);

}  // namespace skerrow
