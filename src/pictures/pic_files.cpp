// PIC files on the host: reading one whole, and naming and writing the pictures made from it.
#include "pictures/pic_files.h"
#include "util/unfinished_files.h"

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "util/whole_file.h"

namespace {

// PIC files are a few kilobytes; anything this large is not one.
constexpr std::uintmax_t LargestPicFile = 16 * 1024 * 1024;

}  // namespace

bool ReadPicFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    bool exists = std::filesystem::exists(path, code);
    error = "cannot read " + path + (exists ? ": not a file" : ": no such file");
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code || size > LargestPicFile) {
    error = "cannot read " + path + (code ? ": " + code.message() : ": too large for a PIC file");
    return false;
  }
  if (!ReadWholeFile(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

std::string PicPathWithExtension(const std::string& picPath, const std::string& extension) {
  std::size_t slash = picPath.find_last_of('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = picPath.find_last_of('.');
  // A dot that begins the name (a hidden file) is no extension.
  if (dot == std::string::npos || dot <= nameStart) return picPath + extension;
  return picPath.substr(0, dot) + extension;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code code;
  return std::filesystem::equivalent(a, b, code) && !code;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  errno = 0;
  KeepUnfinishedFile(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  ForgetUnfinishedFile(path);
  if (out) return true;
  error = LastSystemError();
  return false;
}

std::string LastSystemError() {
  return errno != 0 ? std::strerror(errno) : "the file system refused it";
}
