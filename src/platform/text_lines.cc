#include "platform/text_lines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/error.h"
#include "platform/replace_file.h"

namespace skerrow {

namespace {

char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::string ReadWholeFile(TFileSystem& files, const std::string& path) {
  return ReadWholeStream(*files.Open(path, TFileStream::Mode::kRead));
}

std::string ReadWholeStream(TFileStream& file) {
  std::string data;
  data.reserve(static_cast<size_t>(file.SizeAtOpen()));
  char block[65536];
  file.Seek(0);
  for (;;) {
    const size_t n = file.Read(block, sizeof block);
    if (n == 0) break;
    data.append(block, n);
  }
  return data;
}

namespace {

constexpr size_t kLoadBlockSize = 1 << 20;

// The first CR or LF in [p, end), or end. Two library scans beat a loop over the bytes.
const char* FindBreak(const char* p, const char* end) {
  const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
  const char* stop = lf ? static_cast<const char*>(lf) : end;
  const void* cr = std::memchr(p, '\r', static_cast<size_t>(stop - p));
  return cr ? static_cast<const char*>(cr) : stop;
}

size_t CountByte(const char* p, const char* end, char c) {
  size_t count = 0;
  while (const void* hit = std::memchr(p, c, static_cast<size_t>(end - p))) {
    ++count;
    p = static_cast<const char*>(hit) + 1;
  }
  return count;
}

// What a load reads with: the file's bytes a block at a time, and the block's text in UTF-8
// when the file is UTF-16.
struct TLoadBuffers {
  std::unique_ptr<char[]> block{new char[kLoadBlockSize]};
  std::string converted;
};

[[noreturn]] void ThrowBrokenUtf16(const std::string& path, uint64_t at) {
  throw Error::NamingPath("Stream read error: " + path +
                              ": it is UTF-16 text with a broken character at byte " +
                              std::to_string(at),
                          path, std::string());
}

// The encoding that the file's byte order mark gives.
TTextEncoding ReadEncoding(TFileStream& file) {
  char start[3];
  file.Seek(0);
  const size_t n = file.Read(start, sizeof start);  // fewer only when the file is shorter
  return EncodingOfStart(std::string_view(start, n));
}

// A file being loaded: the file at path, how its text is encoded, and what it is read with.
struct TLoad {
  TFileStream& file;
  const std::string& path;
  TTextEncoding encoding;
  TLoadBuffers& buffers;
};

// Reads the text of the file from its start block by block and calls onBlock(begin, end,
// last) with the text of each, which a NUL byte ends; last tells that it did. Returns whether
// one did. The text begins after the byte order mark; UTF-16 comes as UTF-8, and a broken
// character of it raises "Stream read error" naming the file and the byte.
template <typename OnBlock>
bool ForEachBlock(const TLoad& load, OnBlock onBlock) {
  TFileStream& file = load.file;
  TLoadBuffers& buffers = load.buffers;
  const size_t mark = ByteOrderMarkSize(load.encoding);
  std::optional<TUtf16ToUtf8> utf16;
  if (load.encoding == TTextEncoding::kUtf16Le || load.encoding == TTextEncoding::kUtf16Be) {
    utf16.emplace(load.encoding == TTextEncoding::kUtf16Be, mark);
  }
  file.Seek(static_cast<int64_t>(mark));
  for (;;) {
    const size_t n = file.Read(buffers.block.get(), kLoadBlockSize);
    const char* p = buffers.block.get();
    const char* end = p + n;
    if (utf16) {
      buffers.converted.clear();
      const bool whole =
          n == 0 ? utf16->Finish() : utf16->Convert(std::string_view(p, n), buffers.converted);
      if (!whole) ThrowBrokenUtf16(load.path, utf16->BrokenAt());
      p = buffers.converted.data();
      end = p + buffers.converted.size();
    }
    if (p == end) {
      if (n == 0) return false;
      continue;  // half a character, carried over to the next block
    }
    const char* nul = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(end - p)));
    onBlock(p, nul ? nul : end, nul != nullptr);
    if (nul) return true;
  }
}

// About as many lines as the file holds, read ahead to size the list: exact when every line
// ends alike (CR LF, LF or CR), too few only when the endings are mixed.
size_t EstimateLineCount(const TLoad& load) {
  size_t lf = 0, cr = 0;
  bool text = false;
  ForEachBlock(load, [&](const char* p, const char* end, bool) {
    text = text || end > p;
    lf += CountByte(p, end, '\n');
    cr += CountByte(p, end, '\r');
  });
  // A last line without a break counts too.
  return std::max(lf, cr) + (text ? 1 : 0);
}

// Splits the file into lines as SetText splits a whole text, reading it block by block, and
// calls onLine(begin, length) for each. Returns whether a NUL byte ended the text.
template <typename OnLine>
bool ForEachLine(const TLoad& load, OnLine onLine) {
  std::string partial;   // the start of a line that goes on in the next block
  bool afterCr = false;  // the block before ended in a CR: an LF at once belongs to it
  const bool stopped = ForEachBlock(load, [&](const char* p, const char* end, bool last) {
    if (afterCr && p < end && *p == '\n') ++p;
    afterCr = false;
    while (p < end) {
      const char* brk = FindBreak(p, end);
      if (brk == end) {
        partial.append(p, static_cast<size_t>(end - p));
        break;
      }
      if (partial.empty()) {
        onLine(p, static_cast<size_t>(brk - p));
      } else {
        partial.append(p, static_cast<size_t>(brk - p));
        onLine(partial.data(), partial.size());
        partial.clear();
      }
      if (*brk == '\r') {
        if (brk + 1 == end && !last) {
          afterCr = true;
        } else if (brk + 1 < end && brk[1] == '\n') {
          ++brk;
        }
      }
      p = brk + 1;
    }
  });
  if (!partial.empty()) onLine(partial.data(), partial.size());
  return stopped;
}

}  // namespace

void TStringList::LoadFromFile(TFileSystem& files, const std::string& path) {
  // Two passes over the file: the first counts the line breaks, so that the list is made once
  // at its final size, and the text is never held whole beside its lines. A log of many
  // entries is then little more than its lines in memory.
  const std::unique_ptr<TFileStream> opened = files.Open(path, TFileStream::Mode::kRead);
  TFileStream& file = *opened;
  // One block for the whole program: a run loads a section file for every description, and
  // a megabyte allocated and freed each time costs more than reading a small file.
  thread_local TLoadBuffers buffers;
  const TLoad load{file, path, ReadEncoding(file), buffers};
  std::vector<std::string> lines;
  lines.reserve(EstimateLineCount(load));
  const bool stopped =
      ForEachLine(load, [&](const char* text, size_t n) { lines.emplace_back(text, n); });
  // Only a whole load replaces the lines: a failure leaves them as they were.
  lines_ = std::move(lines);
  stopped_at_nul_ = stopped;
  encoding_ = load.encoding;
}

void TStringList::SetText(const std::string& text) {
  lines_.clear();
  encoding_ = TTextEncoding::kBytes;
  const size_t nul = text.find('\0');
  stopped_at_nul_ = nul != std::string::npos;
  const size_t end = stopped_at_nul_ ? nul : text.size();
  size_t start = 0;
  size_t i = 0;
  while (i < end) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.emplace_back(text, start, i - start);
      i += (c == '\r' && i + 1 < end && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < end) lines_.emplace_back(text, start, end - start);
}

std::string TStringList::Text() const {
  size_t size = 0;
  for (const auto& line : lines_) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TStringList::SaveToFile(TFileSystem& files, const std::string& path) const {
  WriteFileReplacing(files, path, Text());
}

const std::string& TStringList::At(long long i) const {
  if (i < 0 || i >= static_cast<long long>(lines_.size())) ThrowListIndex(i);
  return lines_[static_cast<size_t>(i)];
}

void TStringList::Set(long long i, std::string line) {
  if (i < 0 || i >= static_cast<long long>(lines_.size())) ThrowListIndex(i);
  lines_[static_cast<size_t>(i)] = std::move(line);
}

int TStringList::IndexOf(const std::string& text, int from) const {
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < lines_.size(); ++i) {
    if (SameText(lines_[i], text)) return static_cast<int>(i);
  }
  return -1;
}

namespace {

std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = FoldCase(c);
  return folded;
}

}  // namespace

TLineIndex::TLineIndex(const TStringList& list) : count_(list.Count()) {
  first_.reserve(static_cast<size_t>(count_));
  for (int i = 0; i < count_; ++i) first_.emplace(Folded(list.At(i)), i);  // the first one stays
}

int TLineIndex::IndexOf(const std::string& text) const {
  const auto found = first_.find(Folded(text));
  return found == first_.end() ? -1 : found->second;
}

}  // namespace skerrow
