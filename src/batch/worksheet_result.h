// What became of one worksheet of a batch run: its exit code, its messages, and each graph.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/graph_listing.h"

namespace batch {

enum class GraphOutcome : uint8_t {
  Written,  // every file of the graph was written
  Skipped,  // the graph defines nothing: passed over with a note, not a fault
  Refused,  // the graph cannot be drawn or charted as it is defined: no file
  Failed,   // not written, or written only in part
};

// One graph of the worksheet and what became of it.
struct GraphResult {
  std::string Name;                         // UTF-8, "MAIN" for the current graph
  uint8_t Type = 0;                         // the graph type code
  std::array<bool, ListedRanges> Ranges{};  // X, A..F defined
  std::vector<std::string> Files;           // the paths written for it, as printed
  GraphOutcome Outcome = GraphOutcome::Written;
  std::string Reason;  // what was said about it, when anything
};

// The graphs of one worksheet by what became of them.
struct GraphTally {
  int Written = 0;
  int Refused = 0;  // "Define x-y ranges": no file written
  int Failed = 0;   // not written, or written only in part
};

struct WorksheetResult {
  std::string Worksheet;              // the Linux path, as given or found in a given folder
  std::string Output;                 // the folder or file its output went to
  int ExitCode = 0;                   // of this worksheet's conversion
  std::string Unread;                 // why the worksheet could not be read; empty: it was
  std::vector<std::string> Problems;  // what was said of the worksheet (not of its graphs)
  bool Wrote = false;                 // some file was written for it
  std::vector<GraphResult> Graphs;    // in the order of the graph table
  int FormulasKeptAsValues = 0;       // formulas written as their stored value only
  std::string Out, Err;               // what the conversion printed
};

// A graph's result from its listing entry, before anything became of it.
GraphResult GraphResultOf(const GraphEntry& entry);

GraphTally TallyOf(const WorksheetResult& result);

// The result as bytes for a pipe, and back; false when the bytes are not one whole result.
std::string EncodeResult(const WorksheetResult& result);
bool DecodeResult(const std::string& bytes, WorksheetResult& result);

}  // namespace batch
