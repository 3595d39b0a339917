// libFuzzer entry: any bytes as a worksheet, loaded by the program and written as a workbook
// from the records of the program's own walk, as wks2xlsx writes it.
//
//   workbook_fuzzer -max_len=8192 corpus_dir
// One PC is powered on for the whole run; each input is loaded from memory as the worksheet
// fuzzer loads it, then its workbook (cells and every graph's chart) is written into a
// folder in memory (/dev/shm when there is one; PLOTGEN_FUZZ_DIR names another), one folder
// per worker process. The workbook is removed after every input and the folder at exit.
// Seeds: those of the worksheet fuzzer (<build>/scratch/corpus_seeds), and the later
// releases' workbooks the release-3 record tests write (<build>/scratch/release3_seeds).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_folder.h"
#include "support/worksheet_replay.h"
#include "workbook/workbook_writer.h"
#include "worksheet/file_family.h"
#include "worksheet/record_reader.h"
#include "worksheet/worksheet_records.h"

namespace {

// Far more than any input of a few kilobytes can fill.
constexpr uint32_t FuzzHeapBytes = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = PoweredOnFuzzFolder("plotgen_xlsx_fuzz_", FuzzHeapBytes);
  RecordsCollector collector;
  ListenToLoads(&collector);
  ReplayFromMemory(data, size, false);
  ListenToLoads(nullptr);
  std::string path = folder + "/FUZZ.xlsx";
  // A later release's workbook, which the program refuses, is written from its own walk, as
  // wks2xlsx writes it.
  FamilyTest family = TellFileFamily(data, std::min(size, FamilyTestBytes));
  if (family.Family == FileFamily::Release3) {
    WriteWorkbook(WalkWorksheetRecords(std::vector<uint8_t>(data, data + size)), "FUZZ", {}, path);
  } else {
    WriteWorkbook(collector.Records, "FUZZ", LoadedGraphTable(), path);
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return 0;
}
