// Text lines written straight into a stream as they come, each ended by CR LF as a saved list
// of lines ends them, through a buffer of bounded size: a file of any length is written with
// the same little memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace skerrow {

class TLineWriter {
 public:
  explicit TLineWriter(TFileStream& stream) : stream_(stream) { buffer_.reserve(kBufferSize); }
  TLineWriter(const TLineWriter&) = delete;
  TLineWriter& operator=(const TLineWriter&) = delete;

  // Adds text to the line in hand.
  void Write(std::string_view text);
  void Write(char c);
  // Ends the line in hand.
  void EndLine() { Write("\r\n"); }
  // Write(text), then EndLine().
  void Line(std::string_view text);
  // Writes what the buffer holds ("Stream write error"). Call it before the stream is used
  // otherwise; what is still buffered when the writer goes is lost.
  void Flush();

  static constexpr size_t kBufferSize = 64 * 1024;

 private:
  TFileStream& stream_;
  std::string buffer_;
};

}  // namespace skerrow
