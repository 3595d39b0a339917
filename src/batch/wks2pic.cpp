// The batch command wks2pic: a worksheet's graphs into PIC files, for scripts.
#include "batch/wks2pic.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "batch/archive_run.h"
#include "batch/batch_host.h"
#include "batch/batch_run.h"
#include "batch/cell_csv.h"
#include "batch/command_line.h"
#include "batch/graph_listing.h"
#include "batch/png_snapshot.h"
#include "batch/reporter.h"
#include "batch/run_page.h"
#include "batch/run_page_record.h"
#include "batch/sheet_cells_csv.h"
#include "batch/worksheet_loading.h"
#include "gfx/pic_writer.h"
#include "pc/dos.h"
#include "pc/emulator_settings.h"
#include "pictures/pic_files.h"
#include "pictures/pic_to_dxf.h"
#include "pictures/pic_to_svg.h"
#include "state/settings.h"
#include "util/cp437.h"
#include "util/text_helpers.h"
#include "util/whole_file.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_reader.h"

namespace batch {

const char* const Wks2PicVersion = "wks2pic 1.00 (PLOTGEN)";
const std::string Wks2PicCommandName = "wks2pic";

namespace {

namespace fs = std::filesystem;

const std::string MainGraphName = "MAIN";
const std::string SvgExtension = ".svg";
const std::string PngExtension = ".png";
const std::string DxfExtension = ".dxf";

struct Options {
  std::vector<std::string> Worksheets;  // as given: WKS files, and folders of them
  int Jobs = 0;                         // -j: worksheets at a time; 0 the number of cores
  std::string Worksheet;                // the WKS file of this run, a Linux path
  std::string OutFolder;                // --out, or empty for the worksheet's folder
  std::vector<std::string> Graphs;      // --graph names, in the order given
  bool List = false;
  bool Cells = false;
  bool Svg = false;
  bool Dxf = false;
  bool Html = false;              // --html: the run's page, and an SVG of every graph for it
  bool OwnFolder = false;         // OutFolder is this worksheet's own, in a run of many
  std::optional<PngAdapter> Png;  // --png: the adapter the pictures are drawn on
};

// The page of a run, in the output folder or the current one.
const std::string RunPageName = "index.html";

// Upper case, as DOS compares file names.
std::string UpperCased(std::string name) {
  UpperCaseText(name);
  return name;
}

// Upper case, blanks removed: names are compared as the program compares typed names.
std::string CleanedName(std::string name) {
  CleanName(name);
  return name;
}

// Fills options from args; returns -1 to go on, or the exit code when there is nothing to do.
int ParseArguments(const std::vector<std::string>& args, Options& options, std::ostream& out,
                   std::ostream& err) {
  CLI::App app{
      "Writes the graphs of a WKS worksheet as PIC files: MAIN.PIC for the current "
      "graph and one file for each named graph.",
      Wks2PicCommandName};
  app.add_option(
         "worksheet", options.Worksheets,
         "the WKS file; more than one, or a folder (its W?? and 123 files): each worksheet's "
         "files go into a folder named after it")
      ->required();
  app.add_option("--out", options.OutFolder,
                 "folder for the PIC files (made when missing); default: the worksheet's folder")
      ->type_name("FOLDER");
  AddJobsOption(app, options.Jobs);
  auto* graph = app.add_option("--graph", options.Graphs,
                               "write only this graph (repeatable; MAIN is the current graph)");
  auto* svg = app.add_flag("--svg", options.Svg, "also write an SVG picture of each PIC file");
  auto* dxf = app.add_flag("--dxf", options.Dxf, "also write a DXF drawing of each PIC file");
  auto* html = app.add_flag("--html", options.Html,
                            "also write " + RunPageName +
                                " (in --out, or the current folder): "
                                "the run's page, with every graph's picture");
  std::string pngName;
  // The check finds the adapter for the name, so it is kept as found.
  auto* png = app.add_option("--png", pngName,
                             "also write a PNG picture of each graph as this screen adapter shows "
                             "it: " +
                                 PngAdapterChoices())
                  ->check([&options](const std::string& text) {
                    PngAdapter adapter;
                    if (!FindPngAdapter(text, adapter)) {
                      return "unknown adapter " + text + "; choose " + PngAdapterChoices();
                    }
                    options.Png = adapter;
                    return std::string();
                  });
  auto* list = app.add_flag("--list", options.List, "print the worksheet's graphs, write nothing");
  auto* cells =
      app.add_flag("--cells", options.Cells, "print the loaded cells as CSV, write nothing");
  list->excludes(graph)->excludes(svg)->excludes(dxf)->excludes(png)->excludes(html);
  cells->excludes(graph)->excludes(svg)->excludes(dxf)->excludes(png)->excludes(html);
  CommandVoice voice{Wks2PicVersion, std::string(WorksheetExitCodes) + InterruptExitCodes};
  return ParseCommandLine(app, args, voice, out, err);
}

// The folder the PIC files go into (made when missing), or a message saying why it cannot be.
std::string PrepareOutFolder(const Options& options, std::string& folder) {
  std::error_code ec;
  if (options.OutFolder.empty()) {
    folder = fs::absolute(options.Worksheet, ec).parent_path().string();
    return ec ? "cannot find the worksheet's folder: " + ec.message() : "";
  }
  std::string problem = MakeOutputFolder(options.OutFolder);
  if (problem.empty()) folder = fs::absolute(options.OutFolder, ec).string();
  return problem;
}

// The entries --graph names, in table order; names that match nothing are reported.
std::vector<int> ChosenEntries(const Options& options, Reporter& report, bool& unknownName) {
  std::set<int> chosen;
  unknownName = false;
  if (options.Graphs.empty()) {
    for (int entry = 0; entry <= NamedGraphCount; ++entry) chosen.insert(entry);
  }
  for (const std::string& wanted : options.Graphs) {
    std::string name = CleanedName(wanted);
    bool found = false;
    if (name == MainGraphName) {
      chosen.insert(0);
      found = true;
    } else {
      for (int entry = 1; entry <= NamedGraphCount; ++entry) {
        const NamedGraph& graph = NamedGraphTable[entry];
        if (CleanedName(Cp437ToUtf8(graph.Name)) == name ||
            CleanedName(Cp437ToUtf8(graph.StoredName)) == name) {
          chosen.insert(entry);
          found = true;
        }
      }
    }
    if (!found) {
      report.Problem("no graph named " + wanted + " (" + Wks2PicCommandName +
                     " --list shows them)");
      unknownName = true;
    }
  }
  return std::vector<int>(chosen.begin(), chosen.end());
}

std::string DisplayPath(const std::string& displayFolder, const std::string& fileName) {
  return (fs::path(displayFolder) / fileName).string();
}

// Where a file of the run goes: its Linux path, and the path as the command prints it
// (the folder as given, the DOS file name in UTF-8).
struct OutputFile {
  fs::path HostPath;
  std::string Shown;
};

// The path shown names the file as the disk holds it: DOS writes its names in upper case.
OutputFile OutputFileFor(const std::string& dosFileName, const std::string& displayFolder) {
  fs::path host = pc::DosPathToHost(Settings.DataDirectory + Settings.PickSubdir + dosFileName);
  return {host, DisplayPath(displayFolder, host.filename().string())};
}

// A picture file beside a PIC file: the PIC file's name with a Linux-style extension.
OutputFile BesidePic(const OutputFile& pic, const std::string& displayFolder,
                     const std::string& extension) {
  fs::path host = fs::path(pic.HostPath).replace_extension(extension);
  return {host, DisplayPath(displayFolder, host.filename().string())};
}

// The PIC file just written, read back once for the pictures made from it.
struct PicReadBack {
  bool Read = false;           // false: the file could not be read back
  std::vector<uint8_t> Bytes;  // the whole file
  std::string Error;           // why it could not, as ReadPicFile says
};

// Says what became of a picture made from the PIC file (kind: "SVG picture", "DXF drawing"):
// its path when it was written, and any damage of the PIC file; false unless it is whole.
bool ReportPicture(const PicConversion& done, const OutputFile& file, const std::string& kind,
                   GraphResult& graph, Reporter& report) {
  if (!done.Written) {
    report.GraphProblem(graph,
                        "the " + kind + " " + file.Shown + " could not be written: " + done.Error);
    return false;
  }
  report.Written(graph, file.Shown);
  if (!done.Problem.empty()) {
    report.GraphProblem(graph, "the PIC file cannot be read back whole: " + done.Problem);
    return false;
  }
  return true;
}

// Writes the SVG picture of a written PIC file beside it; false when that failed.
bool WriteSvgOf(const PicReadBack& bytes, const OutputFile& pic, const OutputFile& svgFile,
                GraphResult& graph, Reporter& report) {
  if (!bytes.Read) {
    report.GraphProblem(graph, "cannot read back " + pic.Shown + " for its SVG picture");
    return false;
  }
  return ReportPicture(WritePicAsSvg(bytes.Bytes, svgFile.HostPath.string()), svgFile,
                       "SVG picture", graph, report);
}

// Writes the DXF drawing of a written PIC file beside it; false when that failed. A drawing
// that would replace the worksheet is not written.
bool WriteDxfOf(const PicReadBack& bytes, const OutputFile& dxfFile, const std::string& worksheet,
                GraphResult& graph, Reporter& report) {
  if (IsTheWorksheet(dxfFile.HostPath, worksheet)) {
    report.GraphProblem(
        graph, "its drawing " + dxfFile.Shown + " would replace the worksheet; not written");
    return false;
  }
  if (!bytes.Read) {
    report.GraphProblem(graph,
                        "cannot read back the PIC file for its DXF drawing (" + bytes.Error + ")");
    return false;
  }
  return ReportPicture(WritePicAsDxf(bytes.Bytes, dxfFile.HostPath.string()), dxfFile,
                       "DXF drawing", graph, report);
}

// A graph without any range defines nothing to draw (many worksheets' current graph).
bool DefinesAnyRange(int entry) {
  const GraphDef* def = GraphEntryDefinition(entry);
  if (def == nullptr) return false;
  for (const RangeRef& range : def->Ranges) {
    if (IsRangeDefined(range)) return true;
  }
  return false;
}

// Writes one entry's PIC file (and SVG, DXF), recording the outcome in graph; pngFile names
// its PNG picture, drawn later.
GraphOutcome WriteEntry(BatchHost& host, int entry, const Options& options,
                        const std::string& displayFolder, Reporter& report, GraphResult& graph,
                        OutputFile& pngFile) {
  std::string fileName = GraphFileName(GraphEntryName(entry));
  OutputFile pic = OutputFileFor(fileName, displayFolder);
  OutputFile svg = BesidePic(pic, displayFolder, SvgExtension);
  OutputFile png = BesidePic(pic, displayFolder, PngExtension);
  const std::string& shown = pic.Shown;
  if (!DefinesAnyRange(entry)) {
    report.GraphProblem(graph, "defines no range; skipped");
    return GraphOutcome::Skipped;
  }
  if (IsTheWorksheet(pic.HostPath, options.Worksheet) ||
      ((options.Svg || options.Html) && IsTheWorksheet(svg.HostPath, options.Worksheet)) ||
      (options.Png && IsTheWorksheet(png.HostPath, options.Worksheet))) {
    report.GraphProblem(graph, "its file " + shown + " would replace the worksheet; not written");
    return GraphOutcome::Failed;
  }
  pc::TakeHostErrorText();  // what is said of this graph is its own
  StepOutcome outcome = WriteGraphFile(host, entry);
  if (!outcome.ErrorMessages.empty()) {
    // A refused graph writes no file: an earlier one of its name stays.
    for (const std::string& message : outcome.ErrorMessages) {
      report.GraphProblem(graph, Cp437ToUtf8(message) + " (" + shown + " not written)");
    }
    // An error box is a refusal; a file that cannot be written shows none.
    return GraphOutcome::Refused;
  }
  if (outcome.ExitCode != 0) {
    report.GraphProblem(graph, "the program stopped while drawing the graph");
    return GraphOutcome::Failed;
  }
  if (outcome.IOFailed) {
    std::string why = pc::TakeHostErrorText();
    report.GraphProblem(
        graph, "the PIC file " + shown + " could not be written" + (why.empty() ? "" : ": " + why));
    return GraphOutcome::Failed;
  }
  report.Written(graph, shown);
  if (options.Png) pngFile = png;
  PicReadBack bytes;
  const bool wantSvg = options.Svg || options.Html;  // the page shows every graph's SVG
  if (wantSvg || options.Dxf) {
    bytes.Read = ReadPicFile(pic.HostPath.string(), bytes.Bytes, bytes.Error);
  }
  bool written = !wantSvg || WriteSvgOf(bytes, pic, svg, graph, report);
  if (options.Dxf) {
    OutputFile dxf = BesidePic(pic, displayFolder, DxfExtension);
    written = WriteDxfOf(bytes, dxf, options.Worksheet, graph, report) && written;
  }
  return written ? GraphOutcome::Written : GraphOutcome::Failed;
}

// Two graphs of one file name: the later one replaces the earlier one's file, so say so.
void ReportSharedFileNames(const std::vector<int>& entries, Reporter& report) {
  std::map<std::string, std::string> firstGraphOfFile;
  for (int entry : entries) {
    std::string name = GraphEntryName(entry);
    std::string fileName = UpperCased(GraphFileName(name));
    auto [it, inserted] = firstGraphOfFile.emplace(fileName, name);
    if (!inserted) {
      report.Problem("graphs " + Cp437ToUtf8(it->second) + " and " + Cp437ToUtf8(name) +
                     " both write " + Cp437ToUtf8(GraphFileName(name)) + "; the file holds " +
                     Cp437ToUtf8(name));
      it->second = name;
    }
  }
}

// A PNG picture to draw once all PIC files are written: its graph entry, its file, and the
// graph's result.
struct PngToDraw {
  int Entry = 0;
  OutputFile File;
  std::size_t Graph = 0;  // index into the worksheet's graph results
};

// Draws the graphs whose PIC files were written on the --png adapter, after all PIC files,
// on a PC of its own; false when a picture was not written.
bool WritePngFiles(const Options& options, const std::string& folder, uint32_t heapBytes,
                   const std::vector<PngToDraw>& toDraw, Reporter& report,
                   std::vector<GraphResult>& graphs) {
  std::vector<PngPicture> pictures;
  for (const PngToDraw& png : toDraw) {
    pictures.push_back({png.Entry, png.File.HostPath.string(), ""});
  }
  PngWorksheet worksheet{folder, DosPathFor(options.Worksheet),
                         fs::path(options.Worksheet).filename().string(), heapBytes};
  DrawPngPictures(*options.Png, worksheet, pictures);
  bool allWritten = true;
  for (size_t i = 0; i < pictures.size(); ++i) {
    GraphResult& graph = graphs[toDraw[i].Graph];
    if (pictures[i].Problem.empty()) {
      report.Written(graph, toDraw[i].File.Shown);
    } else {
      // Its PIC file was written, so the summary still counts the graph as written; the
      // exit code says that its picture is missing.
      report.GraphProblem(graph, "the PNG picture " + toDraw[i].File.Shown +
                                     " could not be written: " + pictures[i].Problem);
      allWritten = false;
    }
  }
  return allWritten;
}

// The folder of the worksheet's files as the command prints their paths.
std::string DisplayFolder(const Options& options) {
  return options.OutFolder.empty() ? fs::path(options.Worksheet).parent_path().string()
                                   : options.OutFolder;
}

// A later release's workbook: --cells prints every sheet's cells from its records; its
// graphs are not read, so there is nothing to draw or list.
int ConvertLaterReleaseWorkbook(const Options& options, const FamilyTest& family, Reporter& report,
                                std::ostream& out) {
  if (!options.Cells) {
    report.Unreadable(RefusalMessage(family) + ": its graphs are not read");
    return ExitWorksheetFailed;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(options.Worksheet, bytes)) {
    report.Unreadable("cannot read the worksheet's records");
    return ExitWorksheetFailed;
  }
  WorksheetRecords records = WalkWorksheetRecords(bytes);
  if (!records.Refusal.empty()) {
    report.Unreadable(records.Refusal);
    return ExitWorksheetFailed;
  }
  for (const std::string& note : records.Notes) report.Problem(note);
  WriteSheetCellsCsv(out, records);
  if (!records.Problem.empty()) {
    report.Problem("damaged worksheet: " + records.Problem);
    return ExitWorksheetFailed;
  }
  return ExitAllWritten;
}

// The graphs options choose, written from the loaded worksheet; the exit code.
int WriteGraphs(BatchHost& host, const Options& options, const pc::EmulatorSettings& settings,
                const std::string& folder, Reporter& report, WorksheetResult& result) {
  std::string displayFolder = DisplayFolder(options);
  bool unknownName = false;
  std::vector<int> entries = ChosenEntries(options, report, unknownName);
  ReportSharedFileNames(entries, report);
  bool allWritten = !unknownName;
  std::vector<GraphEntry> listing = ListGraphs();
  std::vector<PngToDraw> pngs;
  for (int entry : entries) {
    OutputFile pngFile;
    result.Graphs.push_back(GraphResultOf(listing[entry]));
    GraphResult& graph = result.Graphs.back();
    graph.Outcome = WriteEntry(host, entry, options, displayFolder, report, graph, pngFile);
    if (graph.Outcome == GraphOutcome::Refused || graph.Outcome == GraphOutcome::Failed) {
      allWritten = false;
    }
    if (!pngFile.Shown.empty()) pngs.push_back({entry, pngFile, result.Graphs.size() - 1});
  }
  if (options.Png &&
      !WritePngFiles(options, folder, settings.HeapBytes, pngs, report, result.Graphs)) {
    allWritten = false;
  }
  return allWritten ? ExitAllWritten : ExitGraphFailed;
}

// The loaded worksheet's graphs written, or its graph table or cells printed.
int ConvertLoaded(const Options& options, const pc::EmulatorSettings& settings,
                  const std::string& folder, std::ostream& out, Reporter& report,
                  WorksheetResult& result) {
  BatchHost host;
  StartBatchRun(host, folder, settings.HeapBytes);
  WorksheetRecords records;
  Loaded loaded = LoadForBatch(host, options.Worksheet, report, options.Cells ? &records : nullptr);
  if (loaded == Loaded::Refused) return ExitWorksheetFailed;
  bool damaged = loaded == Loaded::Damaged;
  if (options.List || options.Cells) {
    if (options.List) WriteGraphTable(out, ListGraphs());
    if (options.Cells) WriteCellsCsv(out, records);
    return damaged ? ExitWorksheetFailed : ExitAllWritten;
  }
  int code = WriteGraphs(host, options, settings, folder, report, result);
  // A damaged sheet still gives its graphs, drawn from what was read, as the interactive
  // command would draw them; the exit code tells the script that the sheet was not whole.
  return damaged ? ExitWorksheetFailed : code;
}

// One worksheet as options name it. An output folder made for it and left empty is taken
// away again: a worksheet that gives no file leaves nothing behind.
int ConvertOneWorksheet(const Options& options, const pc::EmulatorSettings& settings,
                        std::ostream& out, std::ostream& err, WorksheetResult& result) {
  result.Worksheet = options.Worksheet;
  Reporter report(out, err, Wks2PicCommandName, result);
  std::string problem = WorksheetFileProblem(options.Worksheet);
  if (!problem.empty()) {
    report.Unreadable(problem);
    return ExitWorksheetFailed;
  }
  FamilyTest family = FamilyOfFile(options.Worksheet);
  if (IsLaterReleaseWorkbook(family)) {
    return ConvertLaterReleaseWorkbook(options, family, report, out);
  }
  std::error_code ec;
  const bool folderWasThere = options.OutFolder.empty() || fs::exists(options.OutFolder, ec);
  std::string folder;
  problem = PrepareOutFolder(options, folder);
  if (!problem.empty()) {
    report.Problem(problem);
    return ExitWorksheetFailed;
  }
  int code = ConvertLoaded(options, settings, folder, out, report, result);
  // The page of a one-worksheet run goes into its folder, so that one stays.
  const bool pageGoesThere = options.Html && !options.OwnFolder;
  if (!folderWasThere && !result.Wrote && !pageGoesThere) {
    fs::remove(options.OutFolder, ec);  // only when empty
  }
  return code;
}

// Writes the run's page once the run is done; a page that cannot be written makes a run that
// wrote everything else fail.
int WithRunPage(const Options& options, const std::vector<WorksheetResult>& results, int code,
                std::ostream& err, std::time_t when) {
  std::string folder = options.OutFolder.empty() ? "." : options.OutFolder;
  std::string path = (fs::path(folder) / RunPageName).string();
  // Where no worksheet wrote anything the folder may not be there yet; the page makes it.
  std::string problem = MakeOutputFolder(folder);
  bool written = problem.empty() && WriteRunPage(RunRecordOf(results, folder, when), path, problem);
  if (!written) {
    err << Wks2PicCommandName << ": " << problem << '\n';
    return code == ExitAllWritten ? ExitGraphFailed : code;
  }
  return code;
}

// One worksheet and its page: what it says is kept for the page and printed after it.
int ConvertOneWithPage(const Options& options, const pc::EmulatorSettings& settings,
                       std::ostream& out, std::ostream& err) {
  std::time_t when = std::time(nullptr);
  WorksheetResult result;
  result.Worksheet = options.Worksheet;
  std::ostringstream said;
  result.ExitCode = ConvertOneWorksheet(options, settings, out, said, result);
  result.Err = said.str();
  err << result.Err;
  std::string folder = DisplayFolder(options);
  result.Output = folder.empty() ? "." : folder;
  return WithRunPage(options, {result}, result.ExitCode, err, when);
}

bool IsManyWorksheets(const Options& options) {
  std::error_code ec;
  return options.Worksheets.size() > 1 || fs::is_directory(options.Worksheets.front(), ec);
}

int ConvertManyWorksheets(const Options& options, const pc::EmulatorSettings& settings,
                          std::ostream& out, std::ostream& err) {
  if (options.List || options.Cells) {
    err << Wks2PicCommandName << ": --list and --cells take one worksheet\n";
    return ExitUsage;
  }
  ArchiveOptions archive =
      ArchiveOptionsOf(options.Worksheets, options.OutFolder, options.Jobs, err);
  BatchCommand command;
  command.Name = Wks2PicCommandName;
  command.ExitAllWritten = ExitAllWritten;
  command.ExitWorksheetFailed = ExitWorksheetFailed;
  command.ExitOutputFailed = ExitWorksheetFailed;
  command.OutputSuffix = "";  // a folder of its own for each worksheet
  command.Convert = [&options, &settings](const std::string& worksheet, const std::string& folder,
                                          std::ostream& jobOut, std::ostream& jobErr,
                                          WorksheetResult& result) {
    Options one = options;
    one.Worksheet = worksheet;
    one.OutFolder = folder;
    one.OwnFolder = true;
    return ConvertOneWorksheet(one, settings, jobOut, jobErr, result);
  };
  std::time_t when = std::time(nullptr);
  std::vector<WorksheetResult> results;
  int code = RunArchive(archive, command, out, err, &results);
  return options.Html ? WithRunPage(options, results, code, err, when) : code;
}

}  // namespace

int RunWks2Pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  int parsed = ParseArguments(args, options, out, err);
  if (parsed >= 0) return parsed;
  pc::EmulatorSettings settings;
  std::string message;
  if (!ReadBatchSettings(settings, message)) {
    err << Wks2PicCommandName << ": " << message << '\n';
    return ExitUsage;
  }
  if (IsManyWorksheets(options)) return ConvertManyWorksheets(options, settings, out, err);
  options.Worksheet = options.Worksheets.front();
  if (options.Html) return ConvertOneWithPage(options, settings, out, err);
  WorksheetResult result;
  return ConvertOneWorksheet(options, settings, out, err, result);
}

}  // namespace batch
