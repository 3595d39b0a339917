// Where the tests find the source tree, the build tree and a scratch folder of their own.
#include "support/test_paths.h"

#include <filesystem>

std::string SourcePath(const std::string& relative) {
  return std::string(PLOTGEN_SOURCE_DIR) + "/" + relative;
}

std::string BinaryPath(const std::string& relative) {
  return std::string(PLOTGEN_BINARY_DIR) + "/" + relative;
}

std::string ScratchDirectory(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(PLOTGEN_BINARY_DIR) / "scratch" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
