// libFuzzer entry: any bytes as a worksheet, loaded and drawn as every graph's PIC file.
//
//   wks_fuzzer -max_len=8192 corpus_dir
// One PC is powered on for the whole run; each input resets only what a load and a drawing
// change. The input is read from memory, as a memory file of the emulated DOS: nothing is
// written for it. The PIC files go into a folder in memory (/dev/shm when there is one;
// PLOTGEN_FUZZ_DIR names another), one folder per worker process, emptied after every
// input and removed at exit. With PLOTGEN_FUZZ_LOAD_ONLY set, only the reader runs.
// Seeds: the corpus replay test writes its worksheets to <build>/scratch/corpus_seeds.
// -DPLOTGEN_FUZZ_SANITIZE=OFF builds it without AddressSanitizer and UBSan.
//
// Inputs a second on one worker (clang 14, RelWithDebInfo, the 9 seeds of the corpus replay
// test, -seed=1 -max_len=8192, on the 15-core build machine shared with other work):
//   without ASan+UBSan: about 54,000 load-only; 350 to 1,000 with drawing;
//   with ASan+UBSan:    about 10,800 load-only; 160 to 360 with drawing;
//   before, with ASan+UBSan, the input written to a file and absolute paths: 510 and 24.
// The drawing figure depends on how many graphs over a whole sheet the run's corpus has
// come to hold: their series are walked address by address, 524,288 addresses a series.
// Each input's cells are checked across the readers of the one walk: the program's cell
// store against the records collected beside it, and those against the walk alone; a
// disagreement aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_folder.h"
#include "support/program_cells.h"
#include "support/worksheet_replay.h"
#include "worksheet/record_reader.h"
#include "worksheet/worksheet_records.h"

namespace {

// Far more than any input of a few kilobytes can fill.
constexpr uint32_t FuzzHeapBytes = 1024 * 1024;

void Disagree(const std::string& problem) {
  std::fprintf(stderr, "wks_fuzzer: the readers disagree: %s\n", problem.c_str());
  std::abort();
}

// The program's cells are the records of its walk; with the heap to spare, those are the
// records of the walk alone.
void CheckReadersAgree(const WorksheetRecords& loaded, const uint8_t* data, std::size_t size) {
  // A refused file leaves the program the worksheet before it, by design.
  if (!loaded.Refusal.empty()) return;
  std::string problem = ProgramCellsDisagreement(loaded);
  if (!problem.empty()) Disagree(problem);
  if (loaded.Problem == ProblemOutOfMemory) return;
  WorksheetRecords alone = WalkWorksheetRecords(std::vector<uint8_t>(data, data + size));
  if (alone.Cells.size() != loaded.Cells.size() || alone.Problem != loaded.Problem ||
      alone.Refusal != loaded.Refusal) {
    Disagree("the walk alone reads " + std::to_string(alone.Cells.size()) + " cells (" +
             alone.Problem + "), the program's " + std::to_string(loaded.Cells.size()) + " (" +
             loaded.Problem + ")");
  }
}

// The PIC files of one input go before the next: inputs name their graphs at random, and a
// folder of thousands of files makes every 8.3 name look-up of the next ones slow.
void EmptyFolder(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool drawGraphs = std::getenv("PLOTGEN_FUZZ_LOAD_ONLY") == nullptr;
  const std::string& folder = PoweredOnFuzzFolder("plotgen_wks_fuzz_", FuzzHeapBytes);
  RecordsCollector collector;
  ListenToLoads(&collector);
  int drawn = ReplayFromMemory(data, size, drawGraphs);
  ListenToLoads(nullptr);
  if (drawn > 0) EmptyFolder(folder);
  CheckReadersAgree(collector.Records, data, size);
  return 0;
}
