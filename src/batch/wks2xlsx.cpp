// The batch command wks2xlsx: worksheets into XLSX workbooks, their graphs as native charts.
#include "batch/wks2xlsx.h"

#include <filesystem>

#include "batch/batch_host.h"
#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/graph_listing.h"
#include "batch/reporter.h"
#include "batch/worksheet_loading.h"
#include "util/whole_file.h"
#include "workbook/workbook_writer.h"
#include "worksheet/graph_def.h"

namespace batch {

const char* const Wks2XlsxVersion = "wks2xlsx 1.00 (PLOTGEN)";
const std::string Wks2XlsxCommandName = "wks2xlsx";
const std::string WorkbookSuffix = ".xlsx";

namespace {

namespace fs = std::filesystem;

struct Options {
  std::vector<std::string> Worksheets;  // as given: WKS files, and folders of them
  std::string OutFolder;                // --out, or empty: beside each worksheet
  int Jobs = 0;                         // -j: worksheets at a time; 0 the number of cores
};

// Fills options from args; returns -1 to go on, or the exit code when there is nothing to do.
int ParseArguments(const std::vector<std::string>& args, Options& options, std::ostream& out,
                   std::ostream& err) {
  CLI::App app{
      "Writes each WKS worksheet as an XLSX workbook: its cells on the first sheet, and each "
      "graph that has a series as a chart on the cells, on a sheet of its own. A WK3, "
      "WK4 or .123 workbook gives a sheet for each of its sheets (its graphs are not read).",
      Wks2XlsxCommandName};
  app.add_option("worksheet", options.Worksheets,
                 "the WKS file; more than one, or a folder (its W?? and 123 files): FILE.WKS gives "
                 "FILE.xlsx, a second FILE.WKS FILE-2.xlsx")
      ->required();
  app.add_option("--out", options.OutFolder,
                 "folder for the workbooks (made when missing); default: each worksheet's folder")
      ->type_name("FOLDER");
  AddJobsOption(app, options.Jobs);
  CommandVoice voice{Wks2XlsxVersion, std::string(WorksheetExitCodes) + InterruptExitCodes};
  return ParseCommandLine(app, args, voice, out, err);
}

// The workbook's folder (made when missing), or a message saying why it cannot be.
std::string PrepareFolderOf(const std::string& workbook) {
  fs::path folder = fs::path(workbook).parent_path();
  return folder.empty() ? "" : MakeOutputFolder(folder.string());
}

// Every entry of the loaded graph table, for the writer and for the worksheet's result.
std::vector<WorkbookGraph> GraphsOfTheWorksheet(WorksheetResult& result) {
  std::vector<WorkbookGraph> graphs;
  std::vector<GraphEntry> listing = ListGraphs();
  for (const GraphEntry& entry : listing) {
    result.Graphs.push_back(GraphResultOf(entry));
    graphs.push_back({entry.Name, GraphEntryDefinition(entry.Index), entry.Index});
  }
  return graphs;
}

// A graph that defines some range: the writer skips only those that define none.
bool DefinesAnyRange(const GraphResult& graph) {
  for (bool defined : graph.Ranges) {
    if (defined) return true;
  }
  return false;
}

GraphOutcome OutcomeOf(ChartOutcome outcome) {
  switch (outcome) {
    case ChartOutcome::Written: return GraphOutcome::Written;
    case ChartOutcome::Skipped: return GraphOutcome::Skipped;
    case ChartOutcome::Refused: return GraphOutcome::Refused;
  }
  return GraphOutcome::Failed;
}

// Says what the writer did with each graph and the workbook; true when every graph that
// has a series is a chart of a complete workbook.
bool ReportWorkbook(const WorkbookReport& written, const std::string& workbook, Reporter& report,
                    WorksheetResult& result) {
  bool whole = written.Written;
  for (std::size_t i = 0; i < result.Graphs.size(); ++i) {
    GraphResult& graph = result.Graphs[i];
    if (i >= written.Graphs.size()) {
      // The writer stopped before it came to the graph: one that defines nothing would have
      // been skipped, so it is counted so, and only the others failed.
      graph.Outcome = DefinesAnyRange(graph) ? GraphOutcome::Failed : GraphOutcome::Skipped;
      whole = whole && graph.Outcome == GraphOutcome::Skipped;
      continue;
    }
    const GraphReport& chart = written.Graphs[i];
    graph.Outcome = OutcomeOf(chart.Outcome);
    if (!chart.Reason.empty()) report.GraphProblem(graph, chart.Reason);
    if (graph.Outcome == GraphOutcome::Refused) whole = false;
    if (graph.Outcome != GraphOutcome::Written) continue;
    if (written.Written) {
      graph.Files.push_back(workbook);
    } else {
      graph.Outcome = GraphOutcome::Failed;
    }
  }
  for (const std::string& note : written.Notes) report.Problem(note);
  result.FormulasKeptAsValues = written.FormulasKeptAsValues;
  if (!written.Written) {
    report.Problem("the workbook " + workbook + " could not be written: " + written.Error);
    return false;
  }
  report.WrittenFile(workbook);
  return whole;
}

// A later release's workbook: its cells from its records, every sheet; its graphs are not
// read.
int ConvertLaterRelease(const std::string& worksheet, const std::string& workbook, Reporter& report,
                        WorksheetResult& result) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(worksheet, bytes)) {
    report.Unreadable("cannot read the worksheet's records");
    return ExitWorksheetFailed;
  }
  WorkbookReport written = WriteWorkbook(bytes, OutputFolderName(worksheet), {}, workbook);
  if (written.Refused) {
    report.Unreadable(written.Error);
    return ExitWorksheetFailed;
  }
  bool whole = ReportWorkbook(written, workbook, report, result);
  if (!written.RecordProblem.empty()) {
    report.Problem("damaged worksheet: " + written.RecordProblem);
    return ExitWorksheetFailed;
  }
  return whole ? ExitAllWritten : ExitGraphFailed;
}

// One worksheet into its workbook.
int ConvertToWorkbook(const std::string& worksheet, const std::string& workbook,
                      const pc::EmulatorSettings& settings, std::ostream& out, std::ostream& err,
                      WorksheetResult& result) {
  result.Worksheet = worksheet;
  Reporter report(out, err, Wks2XlsxCommandName, result);
  std::string problem = WorksheetFileProblem(worksheet);
  if (!problem.empty()) {
    report.Unreadable(problem);
    return ExitWorksheetFailed;
  }
  if (IsTheWorksheet(workbook, worksheet)) {
    report.Problem("its workbook " + workbook + " would replace the worksheet; not written");
    return ExitGraphFailed;
  }
  problem = PrepareFolderOf(workbook);
  if (!problem.empty()) {
    report.Problem(problem);
    return ExitGraphFailed;
  }
  if (IsLaterReleaseWorkbook(FamilyOfFile(worksheet))) {
    return ConvertLaterRelease(worksheet, workbook, report, result);
  }
  std::error_code ec;
  std::string dataFolder = fs::absolute(worksheet, ec).parent_path().string();
  BatchHost host;
  StartBatchRun(host, dataFolder, settings.HeapBytes);
  // The workbook takes the records of the program's own walk: the same cells, however the
  // file is damaged.
  WorksheetRecords records;
  Loaded loaded = LoadForBatch(host, worksheet, report, &records);
  if (loaded == Loaded::Refused) return ExitWorksheetFailed;
  std::vector<WorkbookGraph> graphs = GraphsOfTheWorksheet(result);
  WorkbookReport written = WriteWorkbook(records, OutputFolderName(worksheet), graphs, workbook);
  bool whole = ReportWorkbook(written, workbook, report, result);
  // A damaged sheet still gives the workbook of what was read; the exit code tells the
  // script that the sheet was not whole.
  if (loaded == Loaded::Damaged) return ExitWorksheetFailed;
  return whole ? ExitAllWritten : ExitGraphFailed;
}

}  // namespace

BatchCommand Wks2XlsxCommand(const pc::EmulatorSettings& settings) {
  BatchCommand command;
  command.Name = Wks2XlsxCommandName;
  command.ExitAllWritten = ExitAllWritten;
  command.ExitWorksheetFailed = ExitWorksheetFailed;
  command.ExitOutputFailed = ExitGraphFailed;  // a workbook not written
  command.OutputSuffix = WorkbookSuffix;
  command.Convert = [settings](const std::string& worksheet, const std::string& workbook,
                               std::ostream& out, std::ostream& err, WorksheetResult& result) {
    return ConvertToWorkbook(worksheet, workbook, settings, out, err, result);
  };
  return command;
}

int RunWks2Xlsx(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  int parsed = ParseArguments(args, options, out, err);
  if (parsed >= 0) return parsed;
  pc::EmulatorSettings settings;
  std::string message;
  if (!ReadBatchSettings(settings, message)) {
    err << Wks2XlsxCommandName << ": " << message << '\n';
    return ExitUsage;
  }
  ArchiveOptions archive =
      ArchiveOptionsOf(options.Worksheets, options.OutFolder, options.Jobs, err);
  return RunArchive(archive, Wks2XlsxCommand(settings), out, err);
}

}  // namespace batch
