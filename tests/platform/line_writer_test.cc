#include "platform/line_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "support/error_of.h"
#include "support/memory_dir.h"

namespace skerrow {
namespace {

using testing::ErrorOf;
constexpr size_t kBuffer = TLineWriter::kBufferSize;

// A stream that keeps what is written to it and the size of every write.
class TRecordingStream : public TFileStream {
 public:
  TRecordingStream() : TFileStream("recorded", 0) {}

  size_t Read(void*, size_t) override { return 0; }
  void WriteBuffer(const void* buffer, size_t count) override {
    Bytes.append(static_cast<const char*>(buffer), count);
    Writes.push_back(count);
  }
  int64_t Size() const override { return static_cast<int64_t>(Bytes.size()); }
  void Truncate(int64_t size) override { Bytes.resize(static_cast<size_t>(size)); }
  void Sync() override {}
  bool SameFileAs(const TFileStream& other) const override { return &other == this; }

  std::string Bytes;
  std::vector<size_t> Writes;
};

// Text of n bytes that shows where each byte came from.
std::string Text(size_t n, char first) {
  std::string text(n, '\0');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(first + i % 23);
  return text;
}

// Pieces are gathered into writes of at most the buffer's size; only a piece larger than the
// buffer goes out whole, after what was gathered before it.
TEST(LineWriter, WritesInOrderThroughABufferOfBoundedSize) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;  // written one after the other, then a line break
    std::vector<size_t> writes;       // the writes the stream gets, flush included
  };
  const Case cases[] = {
      {"small pieces", {"a", "bc", "", "def"}, {8}},
      {"one piece filling the buffer exactly", {Text(kBuffer - 2, 'a')}, {kBuffer}},
      {"a piece that does not fit behind the gathered ones",
       {"head", Text(kBuffer - 3, 'a')},
       {4, kBuffer - 1}},
      {"a piece larger than the buffer between small ones",
       {"head ", Text(kBuffer + 10, 'a'), " tail"},
       {5, kBuffer + 10, 7}},
      {"a piece larger than the buffer first",
       {Text(3 * kBuffer + 1, 'A'), "x"},
       {3 * kBuffer + 1, 3}},
      {"two large pieces in a row",
       {Text(kBuffer + 1, 'a'), Text(2 * kBuffer, 'A')},
       {kBuffer + 1, 2 * kBuffer, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingStream stream;
    TLineWriter writer(stream);
    std::string expected;
    for (const std::string& piece : c.pieces) {
      writer.Write(piece);
      expected += piece;
    }
    writer.EndLine();
    writer.Flush();
    EXPECT_EQ(stream.Bytes, expected + "\r\n");
    EXPECT_EQ(stream.Writes, c.writes);
  }
}

TEST(LineWriter, LettersOneByOneFillTheBufferThenGoOut) {
  TRecordingStream stream;
  TLineWriter writer(stream);
  const std::string text = Text(2 * kBuffer + 5, 'a');
  for (char c : text) writer.Write(c);
  writer.Line("end");
  EXPECT_EQ(stream.Writes, (std::vector<size_t>{kBuffer, kBuffer}));
  writer.Flush();
  writer.Flush();  // nothing left: no empty write
  EXPECT_EQ(stream.Bytes, text + "end\r\n");
  EXPECT_EQ(stream.Writes, (std::vector<size_t>{kBuffer, kBuffer, 5 + 5}));
}

// A full disk shows at the write that reaches it: at once for a piece larger than the buffer,
// at the flush for what the buffer gathered.
TEST(LineWriter, AFullDiskFailsTheWriteThatReachesIt) {
  testing::TMemoryDir dir;
  const auto stream = dir.Files.Open(dir.File("out.txt"), TFileStream::Mode::kCreate);
  dir.Files.LimitSpace(100);
  TLineWriter writer(*stream);
  EXPECT_EQ(ErrorOf([&] { writer.Line("fits in the buffer"); }), "(no error)");
  EXPECT_EQ(ErrorOf([&] { writer.Write(Text(kBuffer + 1, 'a')); }), "Stream write error");
  EXPECT_EQ(dir.Read(dir.File("out.txt")).substr(0, 20), "fits in the buffer\r\n");

  TLineWriter gathered(*stream);
  EXPECT_EQ(ErrorOf([&] { gathered.Line("more"); }), "(no error)");
  EXPECT_EQ(ErrorOf([&] { gathered.Flush(); }), "Stream write error");
}

}  // namespace
}  // namespace skerrow
