// A table file that says what a binary code table says, for translators who have only the
// binary one.
//
// The binary table gives the game's code for every byte of 8-bit text; the bytes are taken as
// text of the Windows code page the table was written for (1252, the same as Latin-1 from 0xA0
// on, unless the translators' script needs another: 1251 for Cyrillic, 1250 for Polish), as
// the system's converter reads them (platform/code_page.h). Each code gets the character of a
// byte that maps to it: a byte mapped to a code other than itself is the table maker's own
// choice and is preferred to the byte that maps to itself; of several such, the lowest.
// Control characters (C0, DEL, C1) and the bytes that the code page leaves undefined give no
// text, and a code that no byte maps to gets no entry (extraction writes it "{HH}").
#pragma once

#include <string>
#include <vector>

namespace skerrow {

struct TMadeTable {
  std::string Text;                  // the table file: "HH=text" lines by code, CR LF each
  std::vector<std::string> LeftOut;  // a line for every code that other bytes also map to
};

// binary: the 256 bytes of a binary code table; codePage: one of kOfferedCodePages.
TMadeTable TableFromBinary(const std::string& binary, int codePage = 1252);

}  // namespace skerrow
