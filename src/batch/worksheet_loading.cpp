// A worksheet loaded for a batch command by the program's own "Retrieve", with its problems
// said as the commands say them.
#include "batch/worksheet_loading.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "batch/batch_run.h"
#include "util/cp437.h"
#include "worksheet/file_family.h"
#include "worksheet/record_reader.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

const char* const HeapVariable = "PLOTGEN_HEAP";

// The program's load, with the records of its walk collected beside it.
StepOutcome LoadCollecting(BatchHost& host, const std::string& dosPath, const std::string& name,
                           WorksheetRecords* records) {
  if (records == nullptr) return LoadWorksheet(host, dosPath, name);
  RecordsCollector collector;
  ListenToLoads(&collector);
  StepOutcome outcome = LoadWorksheet(host, dosPath, name);
  ListenToLoads(nullptr);
  *records = std::move(collector.Records);
  return outcome;
}

}  // namespace

bool ReadBatchSettings(pc::EmulatorSettings& settings, std::string& message) {
  return pc::ReadEmulatorSettings(nullptr, std::getenv(HeapVariable), settings, message);
}

bool IsTheWorksheet(const fs::path& path, const std::string& worksheet) {
  std::error_code ec;
  return fs::equivalent(path, worksheet, ec);
}

std::string WorksheetFileProblem(const std::string& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return "cannot open the worksheet: no such file";
  if (fs::is_directory(status)) return "cannot open the worksheet: it is a folder";
  // A pipe or a device could block the reading or never end it.
  if (!fs::is_regular_file(status)) return "cannot open the worksheet: not a regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot open the worksheet: ") + std::strerror(errno);
  // A file the program refuses by its first record is refused before any folder is made;
  // a later release's workbook goes on to the commands, which read its cells.
  FamilyTest family = FamilyOfFile(path);
  return family.Read || IsLaterReleaseWorkbook(family) ? "" : RefusalMessage(family);
}

FamilyTest FamilyOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t start[FamilyTestBytes] = {};
  in.read(reinterpret_cast<char*>(start), sizeof start);
  return TellFileFamily(start, static_cast<std::size_t>(in.gcount()));
}

Loaded LoadForBatch(BatchHost& host, const std::string& worksheet, Reporter& report,
                    WorksheetRecords* records) {
  std::string dosPath = DosPathFor(worksheet);
  if (dosPath.empty()) {
    report.Unreadable(
        "cannot open the worksheet: its path cannot be given to DOS (a \"\\\" in a "
        "name, or longer than 240 characters)");
    return Loaded::Refused;
  }
  StepOutcome outcome =
      LoadCollecting(host, dosPath, fs::path(worksheet).filename().string(), records);
  if (!outcome.ErrorMessages.empty()) {
    std::string message = Cp437ToUtf8(outcome.ErrorMessages.front());
    // The refusal of a file of another family says all there is to say.
    report.Unreadable(LoadWasRefused() ? LoadRefusal
                                       : "cannot open the worksheet (" + message + ")");
    return Loaded::Refused;
  }
  for (const std::string& note : LoadNotes) report.Problem(note);
  if (outcome.ExitCode != 0) {
    report.Unreadable("the program stopped while loading the worksheet");
    return Loaded::Refused;
  }
  if (LoadProblem == ProblemOutOfMemory) {
    report.Problem("the worksheet does not fit into memory; only part of it was loaded");
    return Loaded::Damaged;
  }
  if (!LoadProblem.empty()) {
    report.Problem("damaged worksheet: " + LoadProblem);
    return Loaded::Damaged;
  }
  return Loaded::Whole;
}

}  // namespace batch
