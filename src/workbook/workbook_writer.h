// A worksheet as an XLSX workbook: its cells on the first sheet, each graph with a series
// as a native chart on a chart sheet of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "worksheet/graph_def.h"
#include "worksheet/worksheet_records.h"

// One entry of the graph table, as the program read it.
struct WorkbookGraph {
  std::string Name;                      // as the graph table shows it (code page 437)
  const GraphDef* Definition = nullptr;  // the program's reading of the graph record
  int Entry = -1;                        // graph table entry: 0 MAIN, 1..50 the named
                                         // graphs; -1 takes its place in the list
};

enum class ChartOutcome {
  Written,  // a chart sheet holds it
  Skipped,  // the graph defines no range: nothing to chart, not a fault
  Refused,  // it cannot be charted (an X range and no series, an unknown type)
};

struct GraphReport {
  std::string Name;  // as in WorkbookGraph
  ChartOutcome Outcome = ChartOutcome::Written;
  std::string Reason;  // for Skipped and Refused, a short text for standard error
};

struct WorkbookReport {
  bool Written = false;             // the workbook is complete at its path
  std::string Error;                // why it is not, when not Written
  bool Refused = false;             // the file is of a kind not read: Error is the refusal
  std::vector<GraphReport> Graphs;  // one per WorkbookGraph, in their order
  int FormulasKeptAsValues = 0;     // formulas written as their stored value only
  std::vector<std::string> Notes;   // lines for standard error (UTF-8)
  std::string RecordProblem;        // why the worksheet's records stop short, or empty:
                                    // the workbook then holds what could be read
};

// Writes the workbook of the worksheet file's bytes to path: first to a temporary name in
// the same folder, then renamed over path, so an earlier file is replaced only by a
// complete one. sheetName names the first sheet (the worksheet's file name without its
// extension); a file of several sheets (release 3 and later) gives one worksheet for each,
// named as the file names them.
WorkbookReport WriteWorkbook(const std::vector<uint8_t>& worksheetBytes,
                             const std::string& sheetName, const std::vector<WorkbookGraph>& graphs,
                             const std::string& path);

// The same from the records of the walk that loaded the worksheet (the records the program
// read, and no others).
WorkbookReport WriteWorkbook(const WorksheetRecords& records, const std::string& sheetName,
                             const std::vector<WorkbookGraph>& graphs, const std::string& path);
