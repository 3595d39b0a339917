// A worksheet loaded for a batch command by the program's own "Retrieve", with its problems
// said as the commands say them.
#pragma once

#include <filesystem>
#include <string>

#include "batch/batch_host.h"
#include "batch/reporter.h"
#include "pc/emulator_settings.h"
#include "worksheet/file_family.h"
#include "worksheet/worksheet_records.h"

namespace batch {

// "" for a readable regular file of a family the program reads, else a message saying why
// the worksheet cannot be opened, or the program's refusal of it ("Not a worksheet").
std::string WorksheetFileProblem(const std::string& path);

// The emulated PC's settings from the environment (its heap size, as for the interactive
// program); false with a message when they are no settings.
bool ReadBatchSettings(pc::EmulatorSettings& settings, std::string& message);

// True when path names the worksheet itself (an output named like the worksheet's file).
bool IsTheWorksheet(const std::filesystem::path& path, const std::string& worksheet);

// The family of the file at path by its first record (NoBof when it cannot be read).
FamilyTest FamilyOfFile(const std::string& path);

// True for a later release's workbook (WK3, WK4, .123): the program refuses it, while
// wks2xlsx and --cells read its cells from its records.
inline bool IsLaterReleaseWorkbook(const FamilyTest& family) {
  return family.Family == FileFamily::Release3;
}

// How the loading went.
enum class Loaded {
  Whole,
  Damaged,  // the reader stopped early on a broken or oversized file; what it read is loaded
  Refused,  // nothing to go on with (not readable, or a kind of file the reader refuses)
};

// Loads the worksheet (a Linux path) on the PC that StartBatchRun powered on, reporting any
// problem. With records given, they receive the records of the same walk, exactly those the
// program read (the file's own values, formats and formulas).
Loaded LoadForBatch(BatchHost& host, const std::string& worksheet, Reporter& report,
                    WorksheetRecords* records = nullptr);

}  // namespace batch
