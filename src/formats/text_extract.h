// The two files of a text extraction, as ExtractExeText writes them and as the check of a run
// predicts them: the block text file and Vals.txt (text_extract.cc gives their layout).
#pragma once

#include <cstdint>
#include <string>

#include "ini/section_file.h"
#include "platform/file_system.h"

namespace skerrow {

// The block text file that extracting the description at descriptionPath writes into
// outputDir: the description's file name with the extension ".txt".
std::string BlockTextFilePath(const std::string& outputDir, const std::string& descriptionPath);

// Every block of description (loaded, its executable open in exe) written as the block text
// file into text and as Vals.txt into values, from their start; returns the count of text and
// glyph blocks. Raises what a block's settings or the code table make wrong.
int64_t WriteBlockTexts(TFileSystem& files, const TSectionReader& description, TFileStream& exe,
                        TFileStream& text, TFileStream& values);

}  // namespace skerrow
