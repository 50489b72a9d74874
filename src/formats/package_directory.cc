#include "formats/package_directory.h"

#include <algorithm>
#include <cstring>

#include "formats/scramble.h"
#include "platform/error.h"
#include "platform/little_endian.h"
#include "platform/number_text.h"

namespace skerrow {

void EncodeEntryRecord(const TEntryRecord& record, char out[kEntryRecordSize]) {
  PutU32(out, record.DataOffset);
  PutU32(out + 4, record.Reserved);
  PutU32(out + 8, record.DataSize);
  Scramble(out, kEntryRecordSize);
}

TEntryRecord DecodeEntryRecord(const char in[kEntryRecordSize]) {
  return TEntryRecord{GetU32(in) ^ ScrambleWord, GetU32(in + 4) ^ ScrambleWord,
                      GetU32(in + 8) ^ ScrambleWord};
}

TPackageDirectory::TPackageDirectory(TFileStream& package, Names names)
    : package_(package),
      names_(names),
      file_size_(package.Size()),
      buffer_(new char[kReadBufferSize]) {
  // A file too short for its count, or whose count the file cannot hold, is no package: most
  // likely some other file under a package's name.
  const auto notAPackage = [&](const std::string& why) {
    ThrowReadError(package_.Path(), "not a package: " + why);
  };
  if (file_size_ == 0) notAPackage("the file is empty");
  if (file_size_ < kEntryCountSize) {
    notAPackage("the file holds " + std::to_string(file_size_) +
                (file_size_ == 1 ? " byte" : " bytes") + ", too few for its entry count");
  }
  char count[kEntryCountSize];
  Read(count, sizeof count);
  entry_count_ = GetU32(count);
  // Every entry takes at least 16 bytes, so a count the file cannot hold is known at once,
  // before a single entry is handled.
  if (static_cast<uint64_t>(entry_count_) * kMinEntrySize >
      static_cast<uint64_t>(file_size_ - position_)) {
    notAPackage("its directory lists " + GroupedDigits(entry_count_) +
                (entry_count_ == 1 ? " entry" : " entries") + ", the file holds " +
                GroupedDigits(static_cast<uint64_t>(file_size_)) + " bytes");
  }
}

void TPackageDirectory::ReadEntry() {
  index_ = entries_read_++;
  char length[kNameLengthSize];
  Read(length, sizeof length);
  name_length_ = GetU32(length) ^ ScrambleWord;
  // The name and the record must both fit what is left of the file; check before the name
  // buffer grows.
  if (static_cast<uint64_t>(name_length_) + kEntryRecordSize >
      static_cast<uint64_t>(file_size_ - position_)) {
    ThrowPastTheEnd("the name of entry " + std::to_string(index_) + " (" +
                    GroupedDigits(name_length_) + " bytes) and its record run");
  }
  if (names_ == Names::kRead) {
    name_.resize(name_length_);
    Read(name_.data(), name_.size());
    Scramble(name_.data(), name_length_);
    name_.resize(std::strlen(name_.c_str()));  // the text before the first NUL
  } else {
    Skip(name_length_);
  }
  record_position_ = position_;
  char record[kEntryRecordSize];
  Read(record, sizeof record);
  record_ = DecodeEntryRecord(record);
}

bool TPackageDirectory::DataInFile() const {
  return static_cast<uint64_t>(record_.DataOffset) + record_.DataSize <=
         static_cast<uint64_t>(file_size_);
}

void TPackageDirectory::ThrowUnlessDataInFile() const {
  if (DataInFile()) return;
  ThrowPastTheEnd("the data of entry " + std::to_string(index_) + " (" +
                  GroupedDigits(record_.DataSize) + " bytes at offset " +
                  GroupedDigits(record_.DataOffset) + ") run");
}

void TPackageDirectory::ThrowPastTheEnd(const std::string& what) const {
  ThrowReadError(package_.Path(), what + " past the end of the file, which holds " +
                                      GroupedDigits(static_cast<uint64_t>(file_size_)) + " bytes");
}

void TPackageDirectory::Read(void* out, size_t count) {
  // Nearly every field lies wholly inside the buffer.
  const int64_t offset = position_ - buffer_start_;
  if (offset >= 0 && static_cast<uint64_t>(offset) + count <= buffer_length_) {
    std::memcpy(out, buffer_.get() + offset, count);
    position_ += static_cast<int64_t>(count);
    return;
  }
  char* dest = static_cast<char*>(out);
  while (count > 0) {
    if (position_ < buffer_start_ ||
        position_ >= buffer_start_ + static_cast<int64_t>(buffer_length_)) {
      package_.Seek(position_);
      buffer_start_ = position_;
      buffer_length_ = package_.Read(buffer_.get(), kReadBufferSize);
      if (buffer_length_ == 0) ThrowReadError();
    }
    const size_t offset = static_cast<size_t>(position_ - buffer_start_);
    const size_t chunk = std::min(count, buffer_length_ - offset);
    std::memcpy(dest, buffer_.get() + offset, chunk);
    dest += chunk;
    count -= chunk;
    position_ += static_cast<int64_t>(chunk);
  }
}

void TPackageDirectory::Skip(uint64_t count) {
  position_ += static_cast<int64_t>(count);
}

}  // namespace skerrow
