// A file written whole or not at all, under a scratch name first.
#include "util/scratch_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "util/unfinished_files.h"

namespace {

constexpr mode_t FileMode = 0666;  // before the umask, as a file made by fopen would be

// A hidden name beside path, unique to this process: runs side by side never share one.
std::string ScratchPattern(const std::string& path) {
  std::filesystem::path file(path);
  std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  return (folder / ("." + file.filename().string() + ".XXXXXX")).string();
}

}  // namespace

ScratchFile::ScratchFile(const std::string& path) : path_(path) {
  std::string name = ScratchPattern(path);
  int fd = ::mkstemp(name.data());
  if (fd < 0) return;
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, FileMode & ~mask);
  ::close(fd);
  name_ = name;
  KeepUnfinishedFile(name_);  // an interrupted command takes it away
}

ScratchFile::~ScratchFile() {
  if (name_.empty()) return;
  std::remove(name_.c_str());
  ForgetUnfinishedFile(name_);
}

bool ScratchFile::PutInPlace() {
  if (name_.empty() || std::rename(name_.c_str(), path_.c_str()) != 0) return false;
  ForgetUnfinishedFile(name_);
  name_.clear();
  return true;
}
