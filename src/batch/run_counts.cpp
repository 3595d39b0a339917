// The counts of a batch run, and its summary line, as the commands and the run's page say them.
#include "batch/run_counts.h"

namespace batch {

RunCounts CountRun(const std::vector<WorksheetResult>& results) {
  RunCounts counts;
  for (const WorksheetResult& result : results) {
    ++counts.Worksheets;
    if (!result.Unread.empty()) ++counts.Unread;
    GraphTally tally = TallyOf(result);
    counts.Written += tally.Written;
    counts.Refused += tally.Refused;
    counts.Failed += tally.Failed;
    counts.FormulasKeptAsValues += result.FormulasKeptAsValues;
  }
  return counts;
}

std::string Plural(int count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string SummaryLine(const RunCounts& counts) {
  std::string line = Plural(counts.Worksheets, "worksheet");
  if (counts.Unread > 0) line += " (" + std::to_string(counts.Unread) + " could not be read)";
  line += ", " + Plural(counts.Written + counts.Refused + counts.Failed, "graph") + ": " +
          std::to_string(counts.Written) + " written, " + std::to_string(counts.Refused) +
          " refused, " + std::to_string(counts.Failed) + " failed";
  int formulas = counts.FormulasKeptAsValues;
  if (formulas == 1) line += ", 1 formula kept as a value";
  if (formulas > 1) line += ", " + Plural(formulas, "formula") + " kept as values";
  return line;
}

}  // namespace batch
