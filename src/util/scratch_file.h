// A file written whole or not at all: written under a scratch name beside its path, then
// renamed over it, so an earlier file is replaced only by a complete one.
#pragma once

#include <string>

class ScratchFile {
 public:
  // Makes an empty file of a name of its own in path's folder; Name() is empty (errno says
  // why) when none can be made.
  explicit ScratchFile(const std::string& path);
  ~ScratchFile();  // removes the scratch file unless it was put in place
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Name() const { return name_; }
  // Renames the written scratch file over path; false (errno says why) when it cannot be.
  bool PutInPlace();

 private:
  std::string path_;
  std::string name_;
};
