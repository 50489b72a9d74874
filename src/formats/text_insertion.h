// Text insertion worked out before anything is written: the description, its executable, the
// target text file and the code table read; every block's text found, turned into the game's
// codes and fitted into its block; every write computed. Whatever is wrong anywhere is listed
// as a problem with its file, line and block; nothing is cut or dropped to make a text fit.
//
// A text block receives the mapped text followed by zero bytes up to its Size. A text longer
// than the block is a problem, and so is one that fills the block to its last byte where the
// block held a zero before (the game would read on into what follows); a block that was full
// before may stay full. A glyph block receives one letter per record, in text order: its glyph
// reference at the record's start, and its letter position x and x + LetterWidth in bytes 4..7
// and 12..15 of the record before. The next letter lies LetterAdvance further on, or
// SpaceAdvance when a space (the code 0x20, after mapping) follows the letter; that space takes
// no record. Every letter, the last included, gets its positions; no record after the last
// letter's changes. A text with more letters than the block has records is a problem. All
// arithmetic on positions is single precision.
//
// The block text file: for block N, the first line that reads "[Block#N]" in any letter case;
// the line after it is the value line, whose text is all but its first six characters
// ("Value=" as extraction writes it). A value line that is missing (the file ends, or a header,
// end line or empty line stands there) is a problem, and so is a line after the value that is
// neither empty nor a header or end line (a value broken over two lines). A value line that
// does not begin with "Value=" in some letter case is a warning: its text still goes in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/byte_range.h"
#include "formats/problems.h"
#include "ini/section_file.h"
#include "platform/file_system.h"

namespace skerrow {

// How full one block is: bytes of a text block's Size, letters of a glyph block's records.
struct TBlockRoom {
  int32_t Block = 0;
  bool Glyph = false;
  uint64_t Used = 0;
  uint64_t Holds = 0;
};

struct TInsertion {
  std::string Executable;  // the Source of the description
  struct TWrite {
    int64_t Position;
    std::string Bytes;
  };
  std::vector<TWrite> Writes;  // in the order they are to be made
  // The bytes these blocks may be given, whatever their texts: a text block whole, the letter
  // fields of every record a glyph text can reach. An earlier insertion changed no other byte.
  std::vector<TByteRange> Reach;
  std::vector<TBlockRoom> Room;
  int64_t Blocks = 0;  // text and glyph blocks
};

// Works out the insertion of the description open in description (read from descriptionPath)
// into exe, its Source, open. Problems are added to problems; the plan is whole only when none
// of them is an error.
TInsertion PlanInsertion(TFileSystem& files, const TSectionReader& description,
                         const std::string& descriptionPath, TFileStream& exe, TProblems& problems);

// Everything an insertion of the description at descriptionPath would find wrong, found without
// writing anything: the description is read by a reader of its own, the executable only opened
// as the insertion would open it. The room of every block goes to room when given.
void CheckInsertion(TFileSystem& files, const std::string& descriptionPath, TProblems& problems,
                    std::vector<TBlockRoom>* room = nullptr);

// Makes the description at path the open file of sections; a description that is not there
// is "Cannot open file %s" rather than an empty one.
void OpenDescription(TFileSystem& files, TSectionReader& sections, const std::string& path);

// The description at path made the open file of sections, and the executable its Source names
// opened in mode; none, with a problem saying so, where it names none. Raises what opening
// either raises.
std::unique_ptr<TFileStream> OpenDescribedExecutable(TFileSystem& files, TSectionReader& sections,
                                                     const std::string& path,
                                                     TFileStream::Mode mode, TProblems& problems);
// As above for a handler: a description that names no executable raises that problem.
std::unique_ptr<TFileStream> OpenDescribedExecutable(TFileSystem& files, TSectionReader& sections,
                                                     const std::string& path,
                                                     TFileStream::Mode mode);

// The value of key in the description's [Init] section; where it gives none, a problem that
// says so ("menus.trc: [Init] gives no Source") and an empty text, so that no message ever
// names an empty path.
std::string DescriptionValue(const TSectionReader& description, const std::string& descriptionPath,
                             const char* key, TProblems& problems);

}  // namespace skerrow
