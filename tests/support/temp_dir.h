// A scratch folder for one test, removed with everything in it when the test ends, and small
// helpers to put bytes into files and take them out again.
#pragma once

#include <set>
#include <string>

namespace skerrow::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with name by the platform's separator; a "/" in name is that separator too
  // (see Native)
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Restores the working folder when it goes out of scope.
class CwdGuard {
 public:
  CwdGuard();
  ~CwdGuard();

 private:
  std::string saved_;
};

// path with every "/" as the platform's separator: a path the way the system joins it, for
// comparing with one it made ("\\" on Windows).
std::string Native(std::string path);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);  // empty when missing
bool Exists(const std::string& path);
void MakeDirs(const std::string& path);
// The names of everything in folder (not below it).
std::set<std::string> NamesIn(const std::string& folder);
// How many files this process holds open: a leak check around an operation. (On Windows, the
// count of every handle the process holds, which serves a before-and-after comparison alike.)
int OpenFileCount();
// A new empty folder of its own under the system's temporary folder.
std::string MakeScratchFolder();

}  // namespace skerrow::testing
