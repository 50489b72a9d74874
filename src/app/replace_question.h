// What a run says when an extraction would replace files of its output folder with other bytes:
// the window's question (Replace / Cancel) and the refusal that a run not allowed to replace
// them ends with.
//
//   The folder /home/me/gw holds 2 files that this extraction would replace with other bytes:
//
//   txt/00000001.txt
//   menus.txt
//
//   Replace them? Cancel writes nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace skerrow {

inline constexpr const char* kReplaceTitle = "Replace files?";
// How many of the files the question names; the rest are counted.
inline constexpr size_t kReplaceQuestionNames = 5;

// One file's line: "/home/me/gw/menus.txt would be replaced".
std::string ReplacedLine(const std::string& file);

// "2 files in /home/me/gw would be replaced with other bytes".
std::string ReplacedText(const std::string& folder, size_t count);

// What a check reports of them: each file's ReplacedLine, then ReplacedText; nothing when
// there are none.
std::vector<std::string> ReplacedLines(const std::string& folder,
                                       const std::vector<std::string>& files);

// The window's question: the folder, how many files and the first few of them (below the
// folder, by their place in it).
std::string ReplaceQuestionText(const std::string& folder, const std::vector<std::string>& files);

}  // namespace skerrow
