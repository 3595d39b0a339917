// Many worksheets in one batch command: each converted in a process of its own, in parallel.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/worksheet_result.h"

namespace batch {

// Converts the worksheet (a Linux path) into output (its folder or file), printing the files
// written to out and its messages to err, as a one-worksheet run of the command does, and
// filling result's graphs. Returns that run's exit code.
using ConvertWorksheet =
    std::function<int(const std::string& worksheet, const std::string& output, std::ostream& out,
                      std::ostream& err, WorksheetResult& result)>;

// A command as the run machinery sees it.
struct BatchCommand {
  std::string Name;             // in its messages: "wks2pic: SALES.WKS: ..."
  int ExitAllWritten = 0;       // every worksheet converted whole
  int ExitWorksheetFailed = 2;  // a worksheet could not be read, or its conversion stopped
  int ExitOutputFailed = 2;     // the output folder cannot be used
  // What follows a worksheet's output name: "" for a folder of its own (wks2pic),
  // ".xlsx" for a workbook.
  std::string OutputSuffix;
  ConvertWorksheet Convert;  // one worksheet's step
};

struct ArchiveOptions {
  std::vector<std::string> Worksheets;  // files, and folders standing for their W?? files
  std::string OutFolder;                // each worksheet's output into OutFolder; empty:
                                        // beside the worksheet
  int Jobs = 1;                         // worksheets converted at the same time
  bool ProgressBar = false;             // draw a progress bar on err (a terminal)
};

// The options of a command line's worksheets: jobs 0 stands for the number of cores, and the
// progress bar is drawn when err is a terminal's standard error.
ArchiveOptions ArchiveOptionsOf(const std::vector<std::string>& worksheets,
                                const std::string& outFolder, int jobs, const std::ostream& err);

// Makes the output folder when it is missing; "" when it is a folder one can write into
// then, else a message saying why it cannot be used.
std::string MakeOutputFolder(const std::string& folder);

// "" when the output folder is one to write into, or could be made where it is missing
// (nothing is made), else a message saying why it cannot be used.
std::string OutputFolderProblem(const std::string& folder);

// The worksheets a folder stands for: its files whose names match *.W?? or *.123 as DOS
// lists them (8.3 names, case ignored), in the order of their Linux names; Linux paths.
std::vector<std::string> WorksheetsInFolder(const std::string& folder);

// The order of names as the disk holds them: their UTF-8 bytes, ASCII letters without
// regard to case.
bool DiskOrderLess(const std::string& a, const std::string& b);

// The name a worksheet's output takes, before the command's suffix: its file name without
// the extension, with the characters no file name may hold replaced by "_", never "", "."
// or "..".
std::string OutputFolderName(const std::string& worksheet);

// Converts every worksheet, jobs at a time, each in its own process on its own emulated PC.
// Each worksheet's output is <name><suffix> in the output folder; a second worksheet of the
// same name that writes something gets <name>-2<suffix>, in the order of the run. What each
// prints comes out whole and in the order given; then one summary line on err. An output
// folder that cannot be used is said once, and nothing is converted. Returns the worst exit code of
// the worksheets; results, when given, receives what became of each worksheet, in the order given.
int RunArchive(const ArchiveOptions& options, const BatchCommand& command, std::ostream& out,
               std::ostream& err, std::vector<WorksheetResult>* results = nullptr);

}  // namespace batch
