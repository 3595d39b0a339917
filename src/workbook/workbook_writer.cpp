// A worksheet as an XLSX workbook: its cells on the first sheet, each graph with a series
// as a native chart on a sheet of its own after them.
#include "workbook/workbook_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "util/cp437.h"
#include "util/scratch_file.h"
#include "workbook/chart_cells.h"
#include "workbook/chart_plan.h"
#include "workbook/lxw_cell_styles.h"
#include "workbook/lxw_chart_worksheet.h"
#include "workbook/lxw_graph_chart.h"
#include "workbook/minizip_package.h"
#include "workbook/sheet_cells.h"
#include "workbook/sheet_formulas.h"
#include "workbook/sheet_names.h"
#include "worksheet/worksheet_records.h"
#include "xlsxwriter.h"

namespace {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

GraphSkipWord SkipWordOf(const WorksheetRecords& records, const WorkbookGraph& graph,
                         std::size_t place) {
  std::size_t entry = graph.Entry >= 0 ? static_cast<std::size_t>(graph.Entry) : place;
  return entry < records.SkipWords.size() ? records.SkipWords[entry] : GraphSkipWord{};
}

// The cells of the workbook's sheets as they are written: each sheet's row order, and the
// formulas' plans for all of them.
struct CellSheets {
  std::vector<std::vector<uint32_t>> Orders;
  std::vector<FormulaPlan> Plans;

  SheetSelection Of(std::size_t sheet) const {
    return SheetSelection{static_cast<int>(sheet), &Plans, &Orders[sheet]};
  }
};

struct Writing {
  lxw_workbook* Workbook = nullptr;
  std::string FirstSheet;
  SheetNames Names;
  const WorksheetRecords* Records = nullptr;
  const ChartCells* Charted = nullptr;  // the first sheet's cells as the charts read them
  std::vector<std::string>* Notes = nullptr;
  std::vector<lxw_worksheet*> Worksheets;  // every worksheet added
  CellSheets* Cells = nullptr;
  LxwCellStyles* Styles = nullptr;
};

// The writer (1.1.4) keeps the temporary file of a constant-memory worksheet open when the
// sheet holds no cell, as it never reads it back: closed here, once a file of many sheets
// or a long run of workbooks (the fuzzer's) would run out of file descriptors.
void CloseFilesOfEmptySheets(const std::vector<lxw_worksheet*>& sheets) {
  for (lxw_worksheet* sheet : sheets) {
    if (sheet->optimize_tmpfile != nullptr && sheet->dim_rowmin == LXW_ROW_MAX) {
      std::fclose(sheet->optimize_tmpfile);
      sheet->optimize_tmpfile = nullptr;
    }
  }
}

// A sheet named otherwise than asked (a character no sheet name takes, a name in use).
std::string TakeSheetName(Writing& w, const std::string& wanted, const std::string& what) {
  std::string name = w.Names.Take(wanted);
  if (name != wanted) w.Notes->push_back(what + " " + wanted + " is on the sheet " + name);
  return name;
}

GraphReport AddChart(Writing& w, const WorkbookGraph& graph, std::size_t place) {
  GraphReport report;
  report.Name = graph.Name;
  if (graph.Definition == nullptr) {
    report.Outcome = ChartOutcome::Refused;
    report.Reason = "has no definition; no chart";
    return report;
  }
  ChartPlan plan = PlanChart(*graph.Definition);
  report.Outcome = plan.Outcome;
  report.Reason = plan.Reason;
  if (plan.Outcome != ChartOutcome::Written) return report;
  for (const std::string& note : plan.Notes) {
    w.Notes->push_back("graph " + Cp437ToUtf8(graph.Name) + " " + note);
  }
  ChartSource source{w.FirstSheet, w.Charted, SkipWordOf(*w.Records, graph, place)};
  // The chart first: a sheet made for a chart it then lacks would stand empty, while a chart
  // that no sheet shows is left out of the workbook.
  lxw_chart* chart = BuildChart(w.Workbook, *graph.Definition, plan, source);
  lxw_worksheet* sheet = nullptr;
  if (chart != nullptr) {
    sheet =
        AddChartWorksheet(w.Workbook, TakeSheetName(w, Cp437ToUtf8(graph.Name), "graph"), chart);
  }
  if (sheet == nullptr) {
    report.Outcome = ChartOutcome::Refused;
    report.Reason = "its chart could not be made; no chart";
  } else {
    w.Worksheets.push_back(sheet);  // a sheet without cells, whose file is closed here
  }
  return report;
}

// A worksheet of cells in the frame: its widths, formats and comments.
lxw_worksheet* FrameSheet(Writing& w, const std::string& name, std::size_t index,
                          WorkbookReport& report) {
  lxw_worksheet* sheet = workbook_add_worksheet(w.Workbook, name.c_str());
  if (sheet == nullptr) return nullptr;
  w.Worksheets.push_back(sheet);
  report.FormulasKeptAsValues +=
      FrameSheetCells(w.Workbook, sheet, *w.Records, w.Cells->Of(index), *w.Styles, report.Notes);
  return sheet;
}

// A one-sheet file: the worksheet of its cells, named sheetName.
lxw_worksheet* FrameTheSheet(Writing& w, const std::string& sheetName, WorkbookReport& report) {
  w.FirstSheet = TakeSheetName(w, sheetName, "worksheet");
  w.Cells->Orders = {SheetRowOrder(*w.Records, 0)};
  w.Cells->Plans = PlanFormulas(*w.Records, w.Cells->Orders[0]);
  return FrameSheet(w, w.FirstSheet, 0, report);
}

// A file of several sheets: a worksheet for each, named as the file names it; the formulas
// are planned for all sheets at once, as they refer to each other's cells. The first
// worksheet, or none when one could not be added.
lxw_worksheet* FrameEverySheet(Writing& w, WorkbookReport& report) {
  const WorksheetRecords& records = *w.Records;
  std::vector<std::string> names;
  w.Cells->Orders = SheetRowOrders(records);
  std::vector<uint32_t> written;
  for (std::size_t i = 0; i < records.Sheets.size(); ++i) {
    names.push_back(TakeSheetName(w, records.Sheets[i].Name, "sheet"));
    written.insert(written.end(), w.Cells->Orders[i].begin(), w.Cells->Orders[i].end());
  }
  w.FirstSheet = names.front();
  w.Cells->Plans = PlanFormulas(records, written, &names);
  lxw_worksheet* first = nullptr;
  for (std::size_t i = 0; i < names.size(); ++i) {
    lxw_worksheet* sheet = FrameSheet(w, names[i], i, report);
    if (sheet == nullptr) return nullptr;
    if (first == nullptr) first = sheet;
  }
  return first;
}

void NoteOffSheetCells(WorkbookReport& report, const WorksheetRecords& records) {
  if (records.CellsOffSheet == 0) return;
  int n = records.CellsOffSheet;
  report.Notes.push_back(std::to_string(n) + (n == 1 ? " cell record" : " cell records") +
                         " outside the sheet's 2048 rows and 256 columns passed over");
}

// The frame: libxlsxwriter's package of the workbook without the cells (styles, charts,
// comments, the sheets' views and widths). False, with report.Error, when it is not written.
bool WriteFrame(const std::string& framePath, const WorksheetRecords& records,
                const std::string& sheetName, const std::vector<WorkbookGraph>& graphs,
                CellSheets& cells, LxwCellStyles& styles, WorkbookReport& report) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  Writing w;
  w.Workbook = workbook_new_opt(framePath.c_str(), &options);
  w.Records = &records;
  w.Notes = &report.Notes;
  w.Cells = &cells;
  w.Styles = &styles;
  if (w.Workbook == nullptr) {
    report.Error = "the workbook cannot be started";
    return false;
  }
  report.Notes.insert(report.Notes.end(), records.Notes.begin(), records.Notes.end());
  lxw_worksheet* sheet =
      records.Sheets.empty() ? FrameTheSheet(w, sheetName, report) : FrameEverySheet(w, report);
  ChartCells charted(records);
  w.Charted = &charted;
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    report.Graphs.push_back(AddChart(w, graphs[i], i));
  }
  NoteOffSheetCells(report, records);
  CloseFilesOfEmptySheets(w.Worksheets);
  lxw_error closed = workbook_close(w.Workbook);
  if (sheet == nullptr || closed != LXW_NO_ERROR) {
    report.Error = std::string("the workbook cannot be written: ") +
                   (closed != LXW_NO_ERROR ? lxw_strerror(closed) : "no sheet for its cells");
    return false;
  }
  return true;
}

}  // namespace

WorkbookReport WriteWorkbook(const std::vector<uint8_t>& worksheetBytes,
                             const std::string& sheetName, const std::vector<WorkbookGraph>& graphs,
                             const std::string& path) {
  return WriteWorkbook(WalkWorksheetRecords(worksheetBytes), sheetName, graphs, path);
}

// libxlsxwriter writes the frame to a scratch file; the package is then joined from its
// parts with the cells streamed into the sheets', exact and fast, to a second scratch file
// that is put in place.
WorkbookReport WriteWorkbook(const WorksheetRecords& records, const std::string& sheetName,
                             const std::vector<WorkbookGraph>& graphs, const std::string& path) {
  WorkbookReport report;
  report.RecordProblem = records.Problem;
  if (!records.Refusal.empty()) {
    report.Error = records.Refusal;
    report.Refused = true;
    return report;
  }
  ScratchFile frame(path), temporary(path);  // the frame is never put in place
  if (frame.Name().empty() || temporary.Name().empty()) {
    report.Error = "no file can be made in " + FolderOf(path) + ": " + std::strerror(errno);
    return report;
  }
  CellSheets cells;
  LxwCellStyles styles(records.DefaultFormat);
  if (!WriteFrame(frame.Name(), records, sheetName, graphs, cells, styles, report)) return report;
  std::vector<StreamedPart> parts;
  for (std::size_t i = 0; i < cells.Orders.size(); ++i) {
    parts.push_back(SheetCellsPart(static_cast<int>(i) + 1, records, cells.Of(i), styles));
  }
  std::string problem = JoinPackage(frame.Name(), temporary.Name(), parts);
  if (!problem.empty()) {
    report.Error = "the workbook cannot be written: " + problem;
    return report;
  }
  if (!temporary.PutInPlace()) {
    report.Error = "the workbook cannot be put at " + path + ": " + std::strerror(errno);
    return report;
  }
  report.Written = true;
  return report;
}
