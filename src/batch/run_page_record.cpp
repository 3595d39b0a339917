// The page's record of a batch run, made from what became of each of its worksheets.
#include "batch/run_page_record.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "batch/graph_listing.h"
#include "batch/wks2xlsx.h"
#include "worksheet/graph_def.h"

namespace batch {

namespace {

namespace fs = std::filesystem;

const std::string NoGraphWithARange = "no graph with a range";

// path (as the command printed it, relative to the current folder or absolute) relative to
// the page's folder, "/" between folders.
std::string FromPage(const std::string& path, const fs::path& pageFolder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec).lexically_normal();
  std::string relative = absolute.lexically_relative(pageFolder).generic_string();
  return relative.empty() ? absolute.generic_string() : relative;
}

std::string LowerExtension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return extension;
}

// "X", "A" …: the ranges the graph defines, as --list marks them.
std::vector<std::string> DefinedRanges(const GraphResult& graph) {
  std::vector<std::string> ranges;
  for (std::size_t k = 0; k < graph.Ranges.size(); ++k) {
    if (graph.Ranges[k]) ranges.push_back(std::string(1, RangeLetters[k]));
  }
  return ranges;
}

PageGraph PageGraphOf(const GraphResult& graph, const fs::path& pageFolder) {
  PageGraph page;
  page.Name = graph.Name;
  page.Type = GraphTypeNameAsDrawn(graph.Type);
  page.Ranges = DefinedRanges(graph);
  for (const std::string& file : graph.Files) {
    std::string extension = LowerExtension(file);
    std::string link = FromPage(file, pageFolder);
    if (extension == ".svg") {
      page.Picture = link;
    } else {
      std::string kind = extension.empty() ? "file" : extension.substr(1);
      std::transform(kind.begin(), kind.end(), kind.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
      page.Files.push_back({kind, link});
    }
  }
  if (graph.Outcome != GraphOutcome::Written) page.Reason = graph.Reason;
  return page;
}

// A worksheet with a graph written, refused or failed has a section of its own; one whose
// graphs were all skipped gave nothing to show.
bool HasASection(const WorksheetResult& result) {
  if (result.Wrote) return true;
  for (const GraphResult& graph : result.Graphs) {
    if (graph.Outcome != GraphOutcome::Skipped) return true;
  }
  return false;
}

int GraphsWritten(const WorksheetResult& result) {
  int written = 0;
  for (const GraphResult& graph : result.Graphs) {
    if (graph.Outcome == GraphOutcome::Written) ++written;
  }
  return written;
}

// Why a worksheet gave no file: why it could not be read, or that no graph has a range, then
// what else was said of it; a conversion that stopped before the graphs says only that.
std::string WhyNoFile(const WorksheetResult& result) {
  if (!result.Unread.empty()) return "could not be read: " + result.Unread;
  bool stopped = result.Graphs.empty() && !result.Problems.empty();
  std::string why = stopped ? "" : NoGraphWithARange;
  for (const std::string& problem : result.Problems) why += (why.empty() ? "" : "; ") + problem;
  return why;
}

PageWorksheet SectionOf(const WorksheetResult& result, const fs::path& page) {
  std::error_code ec;
  PageWorksheet sheet;
  sheet.Path = result.Worksheet;
  sheet.Notes = result.Problems;
  sheet.GraphsWritten = GraphsWritten(result);
  // A worksheet's folder is only there when something was written into it.
  if (result.Wrote && !result.Output.empty() && fs::is_directory(result.Output, ec)) {
    sheet.Folder = FromPage(result.Output, page);
  }
  if (!result.Output.empty()) {
    // wks2xlsx names a worksheet's workbook as wks2pic names its folder, plus ".xlsx",
    // so a workbook it wrote into the same output folder belongs to this worksheet.
    const std::string workbook = result.Output + WorkbookSuffix;
    if (fs::is_regular_file(workbook, ec)) sheet.Workbook = FromPage(workbook, page);
  }
  for (const GraphResult& graph : result.Graphs) sheet.Graphs.push_back(PageGraphOf(graph, page));
  return sheet;
}

}  // namespace

RunRecord RunRecordOf(const std::vector<WorksheetResult>& results, const std::string& pageFolder,
                      std::time_t when) {
  std::error_code ec;
  const fs::path page = fs::absolute(pageFolder, ec).lexically_normal();
  RunRecord run;
  run.When = when;
  run.Counts = CountRun(results);
  for (const WorksheetResult& result : results) {
    if (HasASection(result)) {
      run.Sheets.push_back(SectionOf(result, page));
    } else {
      run.WithoutFiles.push_back({result.Worksheet, WhyNoFile(result)});
    }
  }
  return run;
}

}  // namespace batch
