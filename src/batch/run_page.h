// The HTML page of a wks2pic run: its counts, and every worksheet with its graphs' pictures.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "batch/run_counts.h"

namespace batch {

// A file written for a graph: what it is ("PIC", "DXF", "PNG") and its path relative to the
// page's folder, "/" between folders.
struct PageLink {
  std::string Kind;
  std::string Path;
};

// One graph of a worksheet as the run left it. Texts are UTF-8.
struct PageGraph {
  std::string Name;                 // "MAIN", or the named graph's name
  std::string Type;                 // as drawn: "XY", "Line", "Bar", "Pie", "Stack", "#n"
  std::vector<std::string> Ranges;  // the ranges it defines: "X", "A" …
  std::string Picture;              // its SVG picture, relative to the page; empty: none
  std::vector<PageLink> Files;      // its PIC file first, then whatever else was written
  std::string Reason;               // why it was refused, skipped or failed; empty: written
};

// A worksheet with a graph to show: written, refused or failed.
struct PageWorksheet {
  std::string Path;                // as given on the command line
  std::string Folder;              // the folder of its files, relative to the page; empty: none
  std::string Workbook;            // its workbook, relative to the page; empty: none written
  std::vector<std::string> Notes;  // what was said of the worksheet (not of its graphs)
  int GraphsWritten = 0;
  std::vector<PageGraph> Graphs;  // in the order of the run
};

// A worksheet that gave no file, and why: it could not be read, or no graph has a range.
struct PageWithoutFiles {
  std::string Path;
  std::string Why;
};

// A run as its page shows it.
struct RunRecord {
  std::time_t When = 0;  // when the run started
  RunCounts Counts;
  std::vector<PageWorksheet> Sheets;           // in the order of the run
  std::vector<PageWithoutFiles> WithoutFiles;  // in the order of the run
};

// The page: a plain HTML5 document, relative links only, no scripts, nothing from the network.
// A table of contents first (each worksheet and its graphs written, linked to its section),
// then a section for each worksheet, then one table of the worksheets that gave no file.
std::string RunPageHtml(const RunRecord& run);

// Writes the page to path under a temporary name, then renames it; false with a message when
// that failed (no page, and no temporary file, is left behind).
bool WriteRunPage(const RunRecord& run, const std::string& path, std::string& error);

}  // namespace batch
