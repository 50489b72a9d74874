/*
 * Collects text in a buffer of at most kBufferSize bytes and writes it to the stream in one call
 * once it is full.
 */
#include "platform/line_writer.h"

namespace skerrow {

void TLineWriter::Write(std::string_view text) {
  if (buffer_.size() + text.size() > kBufferSize) {
    Flush();
    // Text larger than the whole buffer goes straight to the stream after the flush, which keeps
    // the order and bounds the memory.
    if (text.size() > kBufferSize) {
      stream_.WriteBuffer(text.data(), text.size());
      return;
    }
  }
  buffer_.append(text);
}

void TLineWriter::Write(char c) {
  if (buffer_.size() == kBufferSize) Flush();
  buffer_ += c;
}

void TLineWriter::Line(std::string_view text) {
  Write(text);
  EndLine();
}

void TLineWriter::Flush() {
  if (buffer_.empty()) return;
  stream_.WriteBuffer(buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace skerrow
