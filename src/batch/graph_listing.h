// The worksheet's graphs as the batch command lists them: entry, name, type, ranges, PIC file.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace batch {

constexpr int ListedRanges = 7;  // X and series A to F
// The letter of each of those ranges, as the lists name them.
inline constexpr char RangeLetters[ListedRanges + 1] = "XABCDEF";

struct GraphEntry {
  int Index = 0;                             // 0 the current graph, 1..50 the named graphs
  std::string Name;                          // code page 437, "MAIN" for entry 0
  std::string StoredName;                    // as the worksheet stores it; empty for entry 0
  uint8_t Type = 0;                          // graph type code
  std::array<bool, ListedRanges> Defined{};  // X, A..F
  std::string PicFile;                       // the file name "Pic" writes, as the disk holds it
};

// Entries 0 to NamedGraphCount of the loaded worksheet.
std::vector<GraphEntry> ListGraphs();

// "X A . . . . .": the letter of each defined range, "." for the others.
std::string RangeIndicators(const GraphEntry& entry);

// A table with a header line, one line per entry, names in UTF-8; the stored name comes
// last, in quotes, so blanks at its end show.
void WriteGraphTable(std::ostream& out, const std::vector<GraphEntry>& entries);

}  // namespace batch
