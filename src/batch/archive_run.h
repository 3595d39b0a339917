// Many worksheets in one wks2pic command: each converted in a process of its own, in parallel.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace batch {

// The graphs of one worksheet by what became of them.
struct GraphTally {
  int Written = 0;
  int Refused = 0;  // "Define x-y ranges": no file written
  int Failed = 0;   // not written, or written only in part
};

// Converts the worksheet (a Linux path) into outFolder, printing the files written to out and
// its messages to err, as a one-worksheet wks2pic run does. Returns that run's exit code.
using ConvertWorksheet =
    std::function<int(const std::string& worksheet, const std::string& outFolder,
                      std::ostream& out, std::ostream& err, GraphTally& tally)>;

struct ArchiveOptions {
  std::vector<std::string> Worksheets;  // files, and folders standing for their W?? files
  std::string OutFolder;                // each worksheet into OutFolder/<base name>; empty:
                                        // into <base name> beside the worksheet
  int Jobs = 1;                         // worksheets converted at the same time
  bool ProgressBar = false;             // draw a progress bar on err (a terminal)
};

// The worksheets a folder stands for: its files whose names match *.W??, as DOS lists them
// to the file picker (8.3 names, case ignored), in name order; Linux paths.
std::vector<std::string> WorksheetsInFolder(const std::string& folder);

// The folder name a worksheet's files go into: its file name without the extension, with
// the characters no folder name may hold replaced by "_", never "", "." or "..".
std::string OutputFolderName(const std::string& worksheet);

// Converts every worksheet, jobs at a time, each in its own process on its own emulated PC.
// What each prints comes out whole and in the order given; then one summary line on err.
// Returns the worst exit code of the worksheets.
int RunArchive(const ArchiveOptions& options, const ConvertWorksheet& convert,
               std::ostream& out, std::ostream& err);

}  // namespace batch
