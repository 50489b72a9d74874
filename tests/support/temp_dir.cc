/*
 * Test helpers for scratch folders, restoring the working folder, and reading or writing whole
 * files as bytes; MakeScratchFolder supplies each folder, and the destructor removes it with
 * everything in it.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/paths.h"

namespace skerrow::testing {

namespace fs = std::filesystem;

TempDir::TempDir() : path_(MakeScratchFolder()) {}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only folders left by a test removable again.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const {
  // On Windows, File("sub/a.dat") gives path() + "\sub\a.dat"; on other platforms the name is
  // unchanged.
  return path_ + kPathSeparator + Native(name);
}

std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') c = kPathSeparator;
  }
  return path;
}

CwdGuard::CwdGuard() : saved_(fs::current_path().string()) {}
CwdGuard::~CwdGuard() {
  std::error_code ec;
  fs::current_path(saved_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing;
  // an error leaves a not-found status and gives false.
  return fs::exists(fs::symlink_status(path, ec));
}

void MakeDirs(const std::string& path) {
  fs::create_directories(path);
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) {
    names.insert(item.path().filename().string());
  }
  return names;
}

}  // namespace skerrow::testing
