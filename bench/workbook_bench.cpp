// Writing the workbook of a full numeric worksheet: its 524,288 cells and its three charts.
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

void BM_WriteFullWorkbook(benchmark::State& state) {
  std::string dir = ScratchDirectory("bench/workbook");
  WksBuilder sheet = FullNumericSheet();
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
  state.SetItemsProcessed(state.iterations() * BenchRows * BenchColumns);
}
BENCHMARK(BM_WriteFullWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
