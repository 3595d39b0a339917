// The counts of a batch run, and its summary line, as the commands and the run's page say them.
#pragma once

#include <string>
#include <vector>

#include "batch/worksheet_result.h"

namespace batch {

struct RunCounts {
  int Worksheets = 0;
  int Unread = 0;   // worksheets that could not be read
  int Written = 0;  // graphs written
  int Refused = 0;  // graphs refused ("Define x-y ranges")
  int Failed = 0;   // graphs not written, or only in part
  int FormulasKeptAsValues = 0;
};

RunCounts CountRun(const std::vector<WorksheetResult>& results);

// "3 worksheets (1 could not be read), 8 graphs: 7 written, 1 refused, 0 failed", then the
// formulas kept as values when there are any. A graph skipped for defining nothing is no
// graph of the count.
std::string SummaryLine(const RunCounts& counts);

// "1 worksheet", "2 worksheets".
std::string Plural(int count, const std::string& noun);

}  // namespace batch
