// libFuzzer entry: any bytes as a worksheet, loaded and drawn as every graph's PIC file.
//
//   wks_fuzzer -max_len=8192 corpus_dir
// The scratch directory is PLOTGEN_FUZZ_DIR, or a folder under the system's temporary one.
// With PLOTGEN_FUZZ_LOAD_ONLY set, only the reader runs (many more inputs a second).
// Seeds: the corpus replay test writes its worksheets to <build>/scratch/corpus_seeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/worksheet_replay.h"

namespace {

// Far more than any input of a few kilobytes can fill, and quick to power on.
constexpr uint32_t FuzzHeapBytes = 1024 * 1024;

std::string ScratchFolder() {
  const char* given = std::getenv("PLOTGEN_FUZZ_DIR");
  std::filesystem::path dir = given != nullptr
                                  ? std::filesystem::path(given)
                                  : std::filesystem::temp_directory_path() / "plotgen_wks_fuzz";
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string folder = ScratchFolder();
  static const bool drawGraphs = std::getenv("PLOTGEN_FUZZ_LOAD_ONLY") == nullptr;
  ReplayWorksheet(folder, data, size, FuzzHeapBytes, drawGraphs);
  return 0;
}
