// The batch command wks2pic: a worksheet's graphs into PIC files, for scripts.
#include "batch/wks2pic.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "batch/batch_host.h"
#include "batch/batch_run.h"
#include "batch/cell_csv.h"
#include "batch/graph_listing.h"
#include "batch/pic_to_svg.h"
#include "batch/png_snapshot.h"
#include "gfx/pic_writer.h"
#include "host/emulator_settings.h"
#include "pc/dos.h"
#include "state/settings.h"
#include "util/cp437.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_reader.h"

namespace batch {

const char* const Wks2PicVersion = "wks2pic 1.00 (PLOTGEN)";

namespace {

namespace fs = std::filesystem;

const std::string CommandName = "wks2pic";
const std::string MainGraphName = "MAIN";
const std::string SvgExtension = ".svg";
const std::string PngExtension = ".png";
// The emulated PC's heap size, as for the interactive program.
const char* const HeapVariable = "PLOTGEN_HEAP";

struct Options {
  std::string Worksheet;            // the WKS file, a Linux path
  std::string OutFolder;            // --out, or empty for the worksheet's folder
  std::vector<std::string> Graphs;  // --graph names, in the order given
  bool List = false;
  bool Cells = false;
  bool Svg = false;
  std::string Png;                  // --png: the adapter the pictures are drawn on
};

// What one run has to say, prefixed with the command and the worksheet's name.
class Reporter {
 public:
  Reporter(std::ostream& err, std::string worksheet)
      : err_(err), worksheet_(std::move(worksheet)) {}
  void Problem(const std::string& text) {
    err_ << CommandName << ": " << worksheet_ << ": " << text << '\n';
  }
  void GraphProblem(const std::string& graph, const std::string& text) {
    Problem("graph " + Cp437ToUtf8(graph) + ": " + text);
  }

 private:
  std::ostream& err_;
  std::string worksheet_;
};

// Upper case, blanks removed: names are compared as the program compares typed names.
std::string CleanedName(const std::string& name) {
  std::string cleaned;
  for (char c : name) {
    if (c == ' ') continue;
    cleaned += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return cleaned;
}

// Fills options from args; returns -1 to go on, or the exit code when there is nothing to do.
int ParseArguments(const std::vector<std::string>& args, Options& options, std::ostream& out,
                   std::ostream& err) {
  CLI::App app{
      "Writes the graphs of a WKS worksheet as PIC files: MAIN.PIC for the current "
      "graph and one file for each named graph.",
      CommandName};
  app.add_option("worksheet", options.Worksheet, "the WKS file")->required();
  app.add_option("--out", options.OutFolder,
                 "folder for the PIC files (made when missing); default: the worksheet's folder");
  auto* graph = app.add_option("--graph", options.Graphs,
                               "write only this graph (repeatable; MAIN is the current graph)");
  auto* svg = app.add_flag("--svg", options.Svg, "also write an SVG picture of each PIC file");
  auto* png = app.add_option("--png", options.Png,
                             "also write a PNG picture of each graph as this screen adapter shows "
                             "it: " + PngAdapterChoices())
                  ->check([](const std::string& text) {
                    PngAdapter adapter;
                    return FindPngAdapter(text, adapter)
                               ? std::string()
                               : "unknown adapter " + text + "; choose " + PngAdapterChoices();
                  });
  auto* list = app.add_flag("--list", options.List, "print the worksheet's graphs, write nothing");
  auto* cells =
      app.add_flag("--cells", options.Cells, "print the loaded cells as CSV, write nothing");
  list->excludes(graph)->excludes(svg)->excludes(png);
  cells->excludes(graph)->excludes(svg)->excludes(png);
  app.set_version_flag("--version", Wks2PicVersion);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return ExitAllWritten;
  } catch (const CLI::CallForVersion&) {
    out << Wks2PicVersion << '\n';
    return ExitAllWritten;
  } catch (const CLI::ParseError& e) {
    err << CommandName << ": " << e.what() << "\nRun " << CommandName
        << " --help for the options.\n";
    return ExitUsage;
  }
  return -1;
}

// A readable regular file, or a message saying why not.
std::string WorksheetFileProblem(const std::string& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return "cannot open the worksheet: no such file";
  if (fs::is_directory(status)) return "cannot open the worksheet: it is a folder";
  // A pipe or a device could block the reading or never end it.
  if (!fs::is_regular_file(status)) return "cannot open the worksheet: not a regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot open the worksheet: ") + std::strerror(errno);
  return "";
}

// The folder the PIC files go into (made when missing), or a message saying why it cannot be.
std::string PrepareOutFolder(const Options& options, std::string& folder) {
  std::error_code ec;
  if (options.OutFolder.empty()) {
    folder = fs::absolute(options.Worksheet, ec).parent_path().string();
    return ec ? "cannot find the worksheet's folder: " + ec.message() : "";
  }
  fs::create_directories(options.OutFolder, ec);
  std::error_code isFolderError;
  if (ec || !fs::is_directory(options.OutFolder, isFolderError)) {
    return "cannot use " + options.OutFolder + " as the output folder" +
           (ec ? ": " + ec.message() : ": not a folder");
  }
  folder = fs::absolute(options.OutFolder, ec).string();
  return "";
}

// Loads the worksheet; false when there is nothing to go on with. damaged tells whether the
// reader stopped early on a broken or oversized file (what it read is still loaded).
bool LoadTheWorksheet(BatchHost& host, const Options& options, Reporter& report, bool& damaged) {
  damaged = false;
  std::string dosPath = DosPathFor(options.Worksheet);
  if (dosPath.empty()) {
    report.Problem(
        "cannot open the worksheet: its path cannot be given to DOS (a \"\\\" in a "
        "name, or longer than 240 characters)");
    return false;
  }
  StepOutcome outcome =
      LoadWorksheet(host, dosPath, fs::path(options.Worksheet).filename().string());
  if (!outcome.ErrorMessages.empty()) {
    report.Problem("cannot open the worksheet (" + Cp437ToUtf8(outcome.ErrorMessages.front()) +
                   ")");
    return false;
  }
  if (outcome.ExitCode != 0) {
    report.Problem("the program stopped while loading the worksheet");
    return false;
  }
  if (LoadProblem == ProblemOutOfMemory) {
    report.Problem("the worksheet does not fit into memory; only part of it was loaded");
    damaged = true;
  } else if (!LoadProblem.empty()) {
    report.Problem("damaged worksheet: " + LoadProblem);
    damaged = true;
  }
  return true;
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
        if (CleanedName(Cp437ToUtf8(NamedGraphTable[entry].Name)) == name) {
          chosen.insert(entry);
          found = true;
        }
      }
    }
    if (!found) {
      report.Problem("no graph named " + wanted + " (" + CommandName + " --list shows them)");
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

OutputFile OutputFileFor(const std::string& dosFileName, const std::string& displayFolder) {
  return {pc::DosPathToHost(DataDirectory + PickSubdir + dosFileName),
          DisplayPath(displayFolder, Cp437ToUtf8(dosFileName))};
}

// A picture file beside a PIC file: the PIC file's name with a Linux-style extension.
OutputFile BesidePic(const OutputFile& pic, const std::string& picFileName,
                     const std::string& displayFolder, const std::string& extension) {
  return {fs::path(pic.HostPath).replace_extension(extension),
          DisplayPath(displayFolder,
                      Cp437ToUtf8(fs::path(picFileName).replace_extension(extension).string()))};
}

// Writes the SVG picture of a written PIC file beside it; false when that failed.
bool WriteSvgOf(const OutputFile& pic, const OutputFile& svgFile, const std::string& graphName,
                Reporter& report, std::ostream& out) {
  std::ifstream in(pic.HostPath, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    report.GraphProblem(graphName, "cannot read back " + pic.Shown + " for its SVG picture");
    return false;
  }
  PicRenderResult svg = RenderPicToSvg(bytes);
  std::ofstream file(svgFile.HostPath, std::ios::binary | std::ios::trunc);
  file << svg.Svg;
  file.close();
  if (!file) {
    report.GraphProblem(graphName, "the SVG picture " + svgFile.Shown + " could not be written");
    return false;
  }
  out << svgFile.Shown << '\n';
  if (!svg.Problem.empty()) {
    report.GraphProblem(graphName, "the PIC file cannot be read back whole: " + svg.Problem);
    return false;
  }
  return true;
}

// True when path names the worksheet itself (a graph named like the worksheet's file).
bool IsTheWorksheet(const fs::path& path, const std::string& worksheet) {
  std::error_code ec;
  return fs::equivalent(path, worksheet, ec);
}

// Writes one entry's PIC file (and SVG); false when it was refused or not written.
bool WriteEntry(BatchHost& host, int entry, const Options& options,
                const std::string& displayFolder, Reporter& report, std::ostream& out,
                OutputFile& pngFile) {
  std::string name = GraphEntryName(entry);
  std::string fileName = PicFileName(name);
  OutputFile pic = OutputFileFor(fileName, displayFolder);
  OutputFile svg = BesidePic(pic, fileName, displayFolder, SvgExtension);
  OutputFile png = BesidePic(pic, fileName, displayFolder, PngExtension);
  const std::string& shown = pic.Shown;
  if (IsTheWorksheet(pic.HostPath, options.Worksheet) ||
      (options.Svg && IsTheWorksheet(svg.HostPath, options.Worksheet)) ||
      (!options.Png.empty() && IsTheWorksheet(png.HostPath, options.Worksheet))) {
    report.GraphProblem(name, "its file " + shown + " would replace the worksheet; not written");
    return false;
  }
  StepOutcome outcome = WriteGraphFile(host, entry);
  if (!outcome.ErrorMessages.empty()) {
    // The drawing was refused after the file was made: say what the file holds.
    std::string made = outcome.IOFailed ? "" : " (" + shown + " holds no drawing)";
    for (const std::string& message : outcome.ErrorMessages) {
      report.GraphProblem(name, Cp437ToUtf8(message) + made);
    }
    return false;
  }
  if (outcome.ExitCode != 0) {
    report.GraphProblem(name, "the program stopped while drawing the graph");
    return false;
  }
  if (outcome.IOFailed) {
    report.GraphProblem(name, "the PIC file " + shown + " could not be written");
    return false;
  }
  out << shown << '\n';
  if (!options.Png.empty()) pngFile = png;
  if (!options.Svg) return true;
  return WriteSvgOf(pic, svg, name, report, out);
}

// Two graphs of one file name: the later one replaces the earlier one's file, so say so.
void ReportSharedFileNames(const std::vector<int>& entries, Reporter& report) {
  std::map<std::string, std::string> firstGraphOfFile;
  for (int entry : entries) {
    std::string name = GraphEntryName(entry);
    std::string fileName = CleanedName(PicFileName(name));
    auto [it, inserted] = firstGraphOfFile.emplace(fileName, name);
    if (!inserted) {
      report.Problem("graphs " + Cp437ToUtf8(it->second) + " and " + Cp437ToUtf8(name) +
                     " both write " + Cp437ToUtf8(PicFileName(name)) + "; the file holds " +
                     Cp437ToUtf8(name));
      it->second = name;
    }
  }
}

// Draws the graphs whose PIC files were written on the --png adapter, after all PIC files,
// on a PC of its own; false when a picture was not written.
bool WritePngFiles(const Options& options, const std::string& folder, uint32_t heapBytes,
                   std::vector<PngPicture>& pictures, const std::vector<OutputFile>& files,
                   Reporter& report, std::ostream& out) {
  PngAdapter adapter;
  FindPngAdapter(options.Png, adapter);
  std::vector<std::string> names;
  for (const PngPicture& picture : pictures) names.push_back(GraphEntryName(picture.Entry));
  PngWorksheet worksheet{folder, DosPathFor(options.Worksheet),
                         fs::path(options.Worksheet).filename().string(), heapBytes};
  DrawPngPictures(adapter, worksheet, pictures);
  bool allWritten = true;
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].Problem.empty()) {
      out << files[i].Shown << '\n';
    } else {
      report.GraphProblem(names[i], "the PNG picture " + files[i].Shown +
                                        " could not be written: " + pictures[i].Problem);
      allWritten = false;
    }
  }
  return allWritten;
}

}  // namespace

int RunWks2Pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  int parsed = ParseArguments(args, options, out, err);
  if (parsed >= 0) return parsed;
  host::EmulatorSettings settings;
  std::string message;
  if (!host::ReadEmulatorSettings(nullptr, std::getenv(HeapVariable), settings, message)) {
    err << CommandName << ": " << message << '\n';
    return ExitUsage;
  }
  Reporter report(err, options.Worksheet);

  std::string problem = WorksheetFileProblem(options.Worksheet);
  if (!problem.empty()) {
    report.Problem(problem);
    return ExitWorksheetFailed;
  }
  std::string folder;
  problem = PrepareOutFolder(options, folder);
  if (!problem.empty()) {
    report.Problem(problem);
    return ExitWorksheetFailed;
  }
  std::string displayFolder = options.OutFolder.empty()
                                  ? fs::path(options.Worksheet).parent_path().string()
                                  : options.OutFolder;

  BatchHost host;
  StartBatchRun(host, folder, settings.HeapBytes);
  bool damaged = false;
  if (!LoadTheWorksheet(host, options, report, damaged)) return ExitWorksheetFailed;

  if (options.List || options.Cells) {
    if (options.List) WriteGraphTable(out, ListGraphs());
    if (options.Cells) WriteCellsCsv(out);
    return damaged ? ExitWorksheetFailed : ExitAllWritten;
  }
  bool unknownName = false;
  std::vector<int> entries = ChosenEntries(options, report, unknownName);
  ReportSharedFileNames(entries, report);
  bool allWritten = !unknownName;
  std::vector<PngPicture> pictures;
  std::vector<OutputFile> pictureFiles;
  for (int entry : entries) {
    OutputFile pngFile;
    if (!WriteEntry(host, entry, options, displayFolder, report, out, pngFile)) allWritten = false;
    if (!pngFile.Shown.empty()) {
      pictures.push_back({entry, pngFile.HostPath.string(), ""});
      pictureFiles.push_back(pngFile);
    }
  }
  if (!options.Png.empty() && !WritePngFiles(options, folder, settings.HeapBytes, pictures,
                                             pictureFiles, report, out)) {
    allWritten = false;
  }
  // A damaged sheet still gives its graphs, drawn from what was read, as the interactive
  // command would draw them; the exit code tells the script that the sheet was not whole.
  if (damaged) return ExitWorksheetFailed;
  return allWritten ? ExitAllWritten : ExitGraphFailed;
}

}  // namespace batch
