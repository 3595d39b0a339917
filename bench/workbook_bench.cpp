// Writing the workbook of a full numeric worksheet: its 524,288 cells and its three charts;
// of varied doubles, and of doubles that need all 17 digits; and of a small sheet of the
// archive, whose time the package's making rules.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "batch/batch_host.h"
#include "batch/batch_run.h"
#include "bench_sheet.h"
#include "support/test_paths.h"
#include "workbook/workbook_writer.h"
#include "worksheet/graph_def.h"

namespace {

const std::string SheetName = "FULL.WKS";

void WriteWorkbookOf(benchmark::State& state, const WksBuilder& sheet, int cells) {
  std::string dir = ScratchDirectory("bench/workbook");
  sheet.WriteTo(dir + "/" + SheetName);
  batch::BatchHost host;
  batch::StartBatchRun(host, dir);
  batch::LoadWorksheet(host, ".\\" + SheetName, SheetName);
  std::vector<WorkbookGraph> graphs;
  for (int entry = 0; entry <= NamedGraphCount; ++entry) {
    graphs.push_back(WorkbookGraph{GraphEntryName(entry), GraphEntryDefinition(entry), entry});
  }
  for (auto _ : state) {
    WorkbookReport report = WriteWorkbook(sheet.Bytes(), "FULL", graphs, dir + "/FULL.xlsx");
    if (!report.Written) {
      state.SkipWithError(report.Error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * cells);
}

void BM_WriteFullWorkbook(benchmark::State& state) {
  WriteWorkbookOf(state, FullNumericSheet(), BenchRows * BenchColumns);
}
BENCHMARK(BM_WriteFullWorkbook)->Unit(benchmark::kMillisecond);

void BM_WriteExactWorkbook(benchmark::State& state) {
  WriteWorkbookOf(state, ExactNumericSheet(), BenchRows * BenchColumns);
}
BENCHMARK(BM_WriteExactWorkbook)->Unit(benchmark::kMillisecond);

void BM_WriteSmallWorkbook(benchmark::State& state) {
  WriteWorkbookOf(state, SmallSheet(0), SmallSheetCells);
}
BENCHMARK(BM_WriteSmallWorkbook)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
