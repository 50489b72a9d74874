// A scratch folder for one test in a file system of its own, held in memory: nothing touches
// the disk, the working folder is the file system's, and its failure switches are at hand.
// Small helpers put bytes into files and take them out again, bypassing the switches.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/memory_file_system.h"

namespace skerrow::testing {

class TMemoryDir {
 public:
  // The folder /scratch, made the working folder.
  TMemoryDir() {
    if (!Files.AddFolder(path_) || !Files.SetWorkingFolder(path_)) {
      throw std::logic_error("no scratch folder");
    }
  }
  TMemoryDir(const TMemoryDir&) = delete;
  TMemoryDir& operator=(const TMemoryDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Puts bytes into the file at path, its missing folders made.
  void Write(const std::string& path, const std::string& bytes) { Files.AddFile(path, bytes); }
  // The bytes of the file at path; empty when there is no file.
  std::string Read(const std::string& path) { return Files.Contents(path).value_or(""); }
  bool Exists(const std::string& path) { return Files.Exists(path); }
  void MakeDirs(const std::string& path) {
    if (!Files.AddFolder(path)) throw std::invalid_argument("a file is in the way of " + path);
  }

  TMemoryFileSystem Files;

 private:
  std::string path_ = "/scratch";
};

}  // namespace skerrow::testing
