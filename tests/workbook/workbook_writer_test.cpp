// The workbook of a worksheet read back by other readers (openpyxl, gnumeric): cells,
// formats, chart sheets, chart types, series references, titles, axes and labels.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/refused_families.h"
#include "support/test_paths.h"
#include "support/workbook_fixture.h"
#include "worksheet/wks_records.h"

namespace {

// Writes worksheets made in memory to .xlsx files and checks them from outside, through openpyxl,
// Gnumeric and the writer's own report. Regions supplies shared cells, TwoRegions a graph over
// them and WithGraph joins the two; Cases collects such sheets with the lines a reader must and
// must not find. Two tests walk that table, one comparing facts and one asking ssconvert to open
// the files. The remaining tests cover graph outcomes, sheet names, file replacement, refused
// families and damaged input. A builder takes its cells and graphs before Eof closes it.
constexpr uint8_t ColourFlag = 0xFF;  // the spreadsheet's colour graph: also both log bits
constexpr uint8_t LogY = 0x40;
// Bit 1 draws the line and bit 2 the markers, so the plain 3 in the cases below means both.
// WithDropLines is those two bits plus bit 4.
constexpr uint8_t LinesOnly = 0x01;
constexpr uint8_t MarkersOnly = 0x02;
constexpr uint8_t Neither = 0x00;
constexpr uint8_t WithDropLines = 0x07;
constexpr uint8_t BothGrids = 0x03;
// A position in the graph record's body; the cases pair it with an alignment code in Patches to
// overwrite that one byte.
constexpr int AlignmentOffset = 113;  // data-label alignment of series A
constexpr uint8_t AlignAbove = 4;
constexpr uint8_t AlignRight = 1;

// A cast would turn the integer into a large number; copying the eight bytes keeps the bit
// pattern, which is what the special values below depend on.
double DoubleOfBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// These three patterns stand in a formula's value slot for results that are not numbers. The cell
// case expects =NA() for this one, =#VALUE! for the next, and for StringResult the text of the
// string record that follows.
const double NotAvailable = DoubleOfBits(0xFFF0000000000000ULL);
const double Error = DoubleOfBits(0x7FF0000000000000ULL);
const double StringResult = DoubleOfBits(0x7FF8000000000001ULL);

// A window record's body with zeros except for the sheet's default format and column width. With
// 0x31 and 12, B1, which is given no format of its own, must show 0.0%, and column A must be
// 12.7109 wide.
std::vector<uint8_t> Window(uint8_t format, uint8_t width) {
  std::vector<uint8_t> body(31, 0);
  body[wks::WindowFormatOffset] = format;
  body[wks::WindowWidthOffset] = width;
  return body;
}

// Three months of two regions, the graph's ranges over them.
WksBuilder Regions(uint16_t version = WksVersion) {
  // The sheet is returned without its end record so that a caller can still add graphs; the caller
  // must then call Eof, or let WithGraph do so. D1 to D3 serve as data labels, A5 and B5 as cells
  // that titles and legends point to.
  WksBuilder sheet;
  sheet.Bof(version)
      .Label("A1", "'Jan")
      .Number("B1", 10)
      .Number("C1", 5)
      .Label("D1", "'ten")
      .Label("A2", "'Feb")
      .Number("B2", 20)
      .Number("C2", 15)
      .Label("D2", "'twenty")
      .Label("A3", "'Mar")
      .Number("B3", 30)
      .Number("C3", 25)
      .Label("D3", "'thirty")
      .Label("A5", "'Regional sales")
      .Label("B5", "'North");
  return sheet;
}

// X takes the month labels and the first two series take columns B and C. The other four series
// stay unset, and a case changes what it needs on its own copy.
GraphSpec TwoRegions(uint8_t type) {
  GraphSpec g;
  g.Type = type;
  g.X = "A1..A3";
  g.Series[0] = "B1..B3";
  g.Series[1] = "C1..C3";
  g.Legends = {"North", "South", "", "", "", ""};
  return g;
}

// Takes the builder by value, so the graph and the end record go on the copy that is returned.
WksBuilder WithGraph(WksBuilder sheet, const GraphSpec& g) {
  sheet.Graph(g).Eof();
  return sheet;
}

// Sheet is a function, not a finished builder, so each test that walks the table builds its
// worksheets anew. Facts and Absent are whole lines as ReadWorkbookFacts prints them; a part of a
// line does not match.
struct Case {
  const char* Name;
  std::function<WksBuilder()> Sheet;
  std::vector<std::string> Facts;   // lines the reader must find
  std::vector<std::string> Absent;  // lines it must not
};

// Both the openpyxl test and the Gnumeric test run through this table, so a new case must suit
// both. In particular it needs something in row 1, because the Gnumeric test reads the first CSV
// line.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"cells: doubles, labels, formulas, formats, widths",
                   [] {
                     WksBuilder s;
                     // The last argument of Number is the format byte. In 0x02, 0x22 and 0x13 the
                     // low digit is the number of decimals: 2, 2 and 3. The column width record
                     // names column 3, which is D. A6 is written twice and the later 2 must win;
                     // B7, A7 and F1 arrive out of order and must still land in their own cells.
                     s.Bof()
                         .Raw(wks::WindowRecord, Window(0x31, 12))
                         .Raw(wks::ColumnWidthRecord, {3, 0, 20})
                         .Number("A1", 0.1, 0x02)
                         .Integer("B1", -1)
                         .Number("C1", 0.25)
                         .Label("A2", "'left")
                         .Label("B2", "\"right")
                         .Label("C2", "^centre")
                         .Label("D2", "\\-")
                         .Label("E2", "'Caf\x82 \xE1")
                         .Number("A3", 1234.5, 0x22)
                         .Number("B3", 33239, 0x72)
                         .Number("C3", 7, 0x76)
                         .Number("D3", 2.5, 0x13)
                         .Formula("A4", NotAvailable)
                         .Formula("B4", Error)
                         .Formula("C4", StringResult)
                         .Raw(wks::StringRecord, {0xFF, 2, 0, 3, 0, 'J', 'a', 'n', 0})
                         .Formula("D4", 12.5)
                         .Number("A6", 1)
                         .Number("A6", 2)
                         .Number("B7", 7)
                         .Number("A7", 6)
                         .Number("F1", 99)  // out of row order
                         .Eof();
                     return s;
                   },
                   {"sheet 0 worksheet TEST",
                    "cell A1 n 0.1",
                    "format A1 0.00",
                    "cell B1 n -1",
                    "format B1 0.0%",
                    "cell A2 s 'left'",
                    "align A2 left",
                    "cell B2 s 'right'",
                    "align B2 right",
                    "cell C2 s 'centre'",
                    "align C2 center",
                    "cell D2 s '-'",
                    "align D2 fill",
                    "cell E2 s 'Café ß'",
                    "format A3 $#,##0.00_);($#,##0.00)",
                    "format B3 d-mmm-yy",
                    "format C3 ;;;",
                    "format D3 0.000E+00",
                    "cell A4 f '=NA()'",
                    "cell B4 f '=#VALUE!'",
                    "cell C4 s 'Jan'",
                    "cell D4 n 12.5",
                    "cell A6 n 2",
                    "cell A7 n 6",
                    "cell B7 n 7",
                    "cell F1 n 99",
                    "width A 12.7109",
                    "width D 20.7109"},
                   {"cell A6 n 1"}});
  cases.push_back({"scatter: manual X, log Y, line formats, hatches",
                   [] {
                     // X is a numeric range here, as a scatter chart needs. The series test
                     // unequal lengths: C1..C2 stays two cells long against three X values, while
                     // C1..C9 is cut to C1..C3.
                     GraphSpec g = TwoRegions(0);
                     g.X = "B1..B3";
                     g.Series[1] = "C1..C3";
                     g.Series[2] = "C1..C2";
                     g.Series[3] = "C1..C9";  // longer than X: cut to the points X pairs
                     // One entry for each of the six series. Series 2 gets neither line nor
                     // markers, and is expected to be missing from the legend as well.
                     g.LineFormats = {LinesOnly, MarkersOnly, Neither, 3, 3, 3};
                     g.ManualX(5, 35);
                     g.ScaleFlags = LogY;
                     g.XFormat = 0x22;
                     g.GridLines = BothGrids;
                     g.Title1 = "Sales";
                     g.Title2 = "1988";
                     g.XTitle = "Units";
                     // A backslash before an address makes the title a reference to that cell, so
                     // the expected axis title is TEST!$A$5 and not a fixed text.
                     g.YTitle = "\\A5";
                     return WithGraph(Regions(), g);
                   },
                   {"sheet 1 chartsheet MAIN", "chart MAIN scatterChart", "title MAIN Sales|1988",
                    "series MAIN 0 values=TEST!$B$1:$B$3 categories=TEST!$B$1:$B$3 name=North",
                    "series MAIN 2 values=TEST!$C$1:$C$2 categories=TEST!$B$1:$B$3 name=",
                    "series MAIN 3 values=TEST!$C$1:$C$3 categories=TEST!$B$1:$B$3 name=",
                    "look MAIN 0 line=000000 marker=None fill=default",
                    "look MAIN 1 line=none marker=square fill=default",
                    "look MAIN 2 line=none marker=None fill=default",
                    "axis MAIN x min=5.0 max=35.0 fmt=$#,##0.00_);($#,##0.00) grid=yes title=Units",
                    "axis MAIN y log=10 fmt=0.00 grid=yes title=TEST!$A$5", "legend MAIN b",
                    "legend-hidden MAIN 2"},
                   {"droplines MAIN"}});
  cases.push_back({"colour graph: screen colours, both log axes",
                   [] {
                     // No LogY is set, yet both axes must come out logarithmic, because 0xFF has
                     // those bits on too. The colours replace the black seen in the case above.
                     GraphSpec g = TwoRegions(0);
                     g.ScaleFlags = ColourFlag;
                     g.Legends[0] = "\\B5";
                     return WithGraph(Regions(), g);
                   },
                   {"look MAIN 0 line=FF5555 marker=x fill=default",
                    "look MAIN 1 line=5555FF marker=square fill=default",
                    "series MAIN 0 values=TEST!$B$1:$B$3 categories=TEST!$A$1:$A$3 name=TEST!$B$5",
                    "axis MAIN x log=10 fmt=0.0 grid=no", "axis MAIN y log=10 fmt=0.00 grid=no"},
                   {}});
  cases.push_back(
      {"line over categories: drop lines, skip word, labels above",
       [] {
         // The label range has nine cells but the series has three points, so labels stop at D3,
         // and a label at point 3 is listed as absent. Only series 0 has a label range, so series
         // 1 must have none. One series with the drop-line bit is enough to give the chart its
         // drop lines.
         GraphSpec g = TwoRegions(4);
         g.LineFormats = {3, WithDropLines, 3, 3, 3, 3};
         // The divisions of 3 and 0 come out as skip=3 on the category axis.
         g.XDivisions = 3;
         g.YDivisions = 0;
         g.DataLabels[0] = "D1..D9";
         g.Patches = {{AlignmentOffset, AlignAbove}};
         g.Title1 = "\\A5";
         g.ManualY(0.1, 50.5);
         return WithGraph(Regions(), g);
       },
       {"chart MAIN lineChart", "axis MAIN y min=0.1 max=50.5 fmt=0.00 grid=no", "droplines MAIN",
        "title MAIN TEST!$A$5", "axis MAIN x fmt=0.0 grid=no skip=3", "labels MAIN 0 pos=t value",
        "label MAIN 0 0 TEST!$D$1", "label MAIN 0 2 TEST!$D$3"},
       {"label MAIN 1 0 TEST!$D$1", "label MAIN 0 3 TEST!$D$4"}});
  cases.push_back(
      {"bars: clustered, stacked by both codes, hatches, labels at the nearest place",
       [] {
         // The same "above" alignment is asked of both bar charts, but the expected places differ:
         // the clustered chart names no position and the stacked one gets inEnd. Two label cells
         // against three bars leave the third label hidden.
         WksBuilder s = Regions();
         GraphSpec bar = TwoRegions(1);
         bar.DataLabels[0] = "D1..D2";
         bar.Patches = {{AlignmentOffset, AlignAbove}};
         bar.Title1 = "\\A5";
         // With two title lines the cells' contents are written out as text, so B1 gives 10.0; the
         // line chart's single title stays a reference.
         bar.Title2 = "\\B1";
         GraphSpec stack = TwoRegions(3);
         stack.DataLabels[0] = "D1..D3";
         stack.Patches = {{AlignmentOffset, AlignAbove}};
         // A title that begins with an equals sign has to remain text and not turn into a formula;
         // the expected line has an extra blank in front of it.
         stack.Title1 = "=A1";
         s.Graph(bar).NamedGraph("STACK", stack).NamedGraph("STACK5", TwoRegions(5));
         return s.Eof();
       },
       {"chart MAIN barChart:clustered", "chart STACK barChart:stacked",
        "chart STACK5 barChart:stacked", "look MAIN 0 line=000000 marker=None fill=pattern:smGrid",
        "look MAIN 1 line=000000 marker=None fill=pattern:openDmnd", "labels MAIN 0 value",
        "label MAIN 0 1 TEST!$D$2", "label MAIN 0 2 hidden", "labels STACK 0 pos=inEnd value",
        "title MAIN Regional sales|10.0", "title STACK  =A1"},
       {}});
  cases.push_back({"pie: slices coloured by position, first slice at 3 o'clock, no offsets",
                   [] {
                     // A pie shows one series, so the South range must not appear although it is
                     // set. The slices carry their category names, and the legend is expected to
                     // be none. YFormat 0x31 reaches the percent labels as 0.0%.
                     GraphSpec g = TwoRegions(2);
                     g.ScaleFlags = ColourFlag;
                     g.YFormat = 0x31;
                     return WithGraph(Regions(), g);
                   },
                   {"chart MAIN pieChart", "first-slice MAIN 90", "legend MAIN none",
                    "series MAIN 0 values=TEST!$B$1:$B$3 categories=TEST!$A$1:$A$3 name=North",
                    "point MAIN 0 0 5555FF", "point MAIN 0 1 FFFF55", "point MAIN 0 2 FFFFFF",
                    "labels MAIN 0 pos=outEnd percent category fmt=0.0%"},
                   {"series MAIN 1 values=TEST!$C$1:$C$3 categories=TEST!$A$1:$A$3 name=South"}});
  cases.push_back(
      {"no X range: the points 1 to n; a pie in black and white",
       [] {
         // A default WksRange means that no range is set. The categories then stay empty, and the
         // scatter graph, lacking X values, must become a line chart. The pie has no colour flag,
         // so its slices are told apart by patterns.
         WksBuilder s = Regions();
         GraphSpec line = TwoRegions(4);
         line.X = WksRange();
         GraphSpec pie = TwoRegions(2);
         pie.X = WksRange();
         GraphSpec scatter = TwoRegions(0);
         scatter.X = WksRange();
         s.Graph(line).NamedGraph("PIE", pie).NamedGraph("XY", scatter);
         return s.Eof();
       },
       {"series MAIN 0 values=TEST!$B$1:$B$3 categories= name=North", "chart XY lineChart",
        "series XY 1 values=TEST!$C$1:$C$3 categories= name=South",
        "series PIE 0 values=TEST!$B$1:$B$3 categories= name=North", "point PIE 0 0 pattern:smGrid",
        "point PIE 0 2 pattern:ltDnDiag"},
       {}});
  cases.push_back(
      {"sheet names that break the rules",
       [] {
         // Characters a sheet name may not hold become underscores. Names are compared without
         // regard to case, so "main" collides with the chart sheet MAIN and "test" with the
         // worksheet TEST; both get a (2). Byte 82h must come out as é.
         WksBuilder s = Regions();
         GraphSpec g = TwoRegions(1);
         s.Graph(g)
             .NamedGraph("A:B*C?", g)
             .NamedGraph("main", g)
             .NamedGraph("test", g)
             .NamedGraph("CAF\x82", g);
         return s.Eof();
       },
       {"sheet 0 worksheet TEST", "sheet 1 chartsheet MAIN", "sheet 2 chartsheet A_B_C_",
        "sheet 3 chartsheet main (2)", "sheet 4 chartsheet test (2)", "sheet 5 chartsheet CAFé"},
       {}});
  cases.push_back({"Symphony: its graph settings sheets, each with its own label interval",
                   [] {
                     // The two settings sheets differ in XDivisions alone, 3 against 2. The name
                     // record given last is TWO, so MAIN must show the interval of TWO, skip=2,
                     // while ONE keeps its 3.
                     WksBuilder s = Regions(SymphonyVersion);
                     GraphSpec one = TwoRegions(4);
                     one.XDivisions = 3;
                     one.YDivisions = 0;
                     one.BodyLength = SymphonyGraphBodyLength;
                     GraphSpec two = one;
                     two.XDivisions = 2;
                     s.SymphonyGraph("ONE", one).SymphonyGraph("TWO", two).SymphonyGraphName("TWO");
                     return s.Eof();
                   },
                   {"sheet 1 chartsheet MAIN", "sheet 2 chartsheet ONE", "sheet 3 chartsheet TWO",
                    "chart MAIN lineChart", "axis MAIN x fmt=0.0 grid=no skip=2",
                    "axis ONE x fmt=0.0 grid=no skip=3", "axis TWO x fmt=0.0 grid=no skip=2"},
                   {}});
  // One body serves both formats. The flag is captured by value because the function runs after
  // this loop has ended, when a reference to it would dangle.
  for (bool notebook : {false, true}) {
    cases.push_back(
        {notebook ? "Quattro Pro notebook: the first page's cells, formulas as values"
                  : "Quattro Pro: labels whole, formulas as values, graphs left out",
         [notebook] {
           GraphSpec g = TwoRegions(1);
           g.BodyLength = notebook ? Wq2GraphBodyLength : Wq1GraphBodyLength;
           WksBuilder s;
           s.Bof(notebook ? Wq2Version : Wq1Version);
           if (notebook) s.PagedCells();
           s.QuattroLabel("A1", "'foo")
               .QuattroLabel("A2", "^centre")
               .Number("B1", 0.1)
               .Integer("B2", -3)
               .QuattroFormula("C1", 7.25)
               .Graph(g)
               .NamedGraph("NAMED", g);
           // A9 lies on the second page, and its absence shows that cells of later pages do not
           // leak into the sheet.
           if (notebook) s.QuattroPage(1).Number("A9", 1);
           return s.Eof();
         },
         {"sheet 0 worksheet TEST", "cell A1 s 'foo'", "align A1 left", "cell A2 s 'centre'",
          "align A2 center", "cell B1 n 0.1", "cell B2 n -3", "cell C1 n 7.25"},
         {"sheet 1 chartsheet MAIN", "sheet 1 chartsheet NAMED", "cell A9 n 1"}});
  }
  return cases;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(WorkbookWriter, AnotherReaderFindsCellsAndCharts) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string dir = ScratchDirectory("workbook_readback");
  int n = 0;
  // A workbook that cannot be written or read ends the whole test, while a wrong fact is recorded
  // and the other cases still run. Each case has its own numbered file, so a failing one can be
  // opened afterwards.
  for (const Case& c : Cases()) {
    std::string path = dir + "/case" + std::to_string(++n) + ".xlsx";
    WorkbookReport report = WriteWorkbookForTest(c.Sheet(), path);
    ASSERT_TRUE(report.Written) << c.Name << ": " << report.Error;
    std::string error;
    std::vector<std::string> facts = ReadWorkbookFacts(path, error);
    ASSERT_EQ(error, "") << c.Name;
    for (const std::string& fact : c.Facts) {
      EXPECT_NE(std::find(facts.begin(), facts.end(), fact), facts.end())
          << c.Name << ": no line\n  " << fact << "\nin\n"
          << Joined(facts);
    }
    for (const std::string& fact : c.Absent) {
      EXPECT_EQ(std::find(facts.begin(), facts.end(), fact), facts.end())
          << c.Name << ": a line\n  " << fact;
    }
  }
}

// Reads through the stream buffer, which skips no white space, so binary content stays whole. A
// file that cannot be opened gives an empty vector and no error.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(WorkbookWriter, TheSalesExampleGivesAChartForEachOfItsFiveGraphs) {
  WksBuilder sheet;
  // The example's bytes are a complete worksheet with its own first and last records, so Bof and
  // Eof are not called here.
  sheet.RawBytes(FileBytes(SourcePath("examples/SALES.WKS")));
  std::string path = ScratchDirectory("workbook_sales") + "/SALES.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path, "SALES");
  ASSERT_TRUE(report.Written) << report.Error;
  ASSERT_EQ(report.Graphs.size(), 5u);
  for (const GraphReport& graph : report.Graphs) {
    EXPECT_EQ(graph.Outcome, ChartOutcome::Written) << graph.Name << ": " << graph.Reason;
  }
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string error;
  std::vector<std::string> facts = ReadWorkbookFacts(path, error);
  for (const char* fact :
       {"chart MAIN barChart:clustered", "chart STACKED barChart:stacked",
        "chart STACK123 barChart:stacked", "chart TREND lineChart", "chart SHARE pieChart"}) {
    EXPECT_NE(std::find(facts.begin(), facts.end(), fact), facts.end()) << fact;
  }
}

TEST(WorkbookWriter, GnumericOpensEveryWorkbook) {
  // The shell's command -v exits with a status other than 0 when the program is not on the path.
  if (std::system("command -v ssconvert >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "gnumeric's ssconvert is missing";
  }
  std::string dir = ScratchDirectory("workbook_ssconvert");
  int n = 0;
  for (const Case& c : Cases()) {
    std::string path = dir + "/case" + std::to_string(++n) + ".xlsx";
    ASSERT_TRUE(WriteWorkbookForTest(c.Sheet(), path).Written) << c.Name;
    std::string csv = path + ".csv";
    std::string command =
        "ssconvert --export-type=Gnumeric_stf:stf_csv '" + path + "' '" + csv + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.Name;
    std::ifstream in(csv);
    std::string first;
    std::getline(in, first);
    // A successful exit does not show that cells came over. Each case fills A1, so the first CSV
    // line has to hold something.
    EXPECT_FALSE(first.empty()) << c.Name << ": no cells in " << csv;
  }
}

// What the writer tells the command about each graph of the table.
TEST(WorkbookWriter, GraphsWithoutAChartAreSkippedOrRefused) {
  // Graph is not called, so the sheet has no current graph of its own; MAIN is still reported,
  // first and as skipped, which makes five reports for four named graphs.
  WksBuilder sheet = Regions();
  GraphSpec xOnly;
  xOnly.X = "A1..A3";
  GraphSpec unknownType = TwoRegions(7);
  GraphSpec pieWithoutA = TwoRegions(2);
  // The B range remains set, which shows that a pie does not fall back on another series when A is
  // missing.
  pieWithoutA.Series[0] = WksRange();
  sheet.NamedGraph("XONLY", xOnly)
      .NamedGraph("TYPE7", unknownType)
      .NamedGraph("PIE", pieWithoutA)
      .NamedGraph("BAR", TwoRegions(1))
      .Eof();
  std::string path = ScratchDirectory("workbook_outcomes") + "/T.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path);
  ASSERT_TRUE(report.Written) << report.Error;
  ASSERT_EQ(report.Graphs.size(), 5u);
  struct Expected {
    const char* Name;
    ChartOutcome Outcome;
    const char* Reason;
  };
  const Expected expected[] = {
      {"MAIN", ChartOutcome::Skipped, "defines no range; skipped"},
      {"XONLY", ChartOutcome::Refused, "has no series range; no chart"},
      {"TYPE7", ChartOutcome::Refused, "has graph type 7, which has no chart"},
      {"PIE", ChartOutcome::Refused, "is a pie without an A range; no chart"},
      {"BAR", ChartOutcome::Written, ""},
  };
  // The message after << is evaluated on failure alone, when there is at least one note, so
  // front() is not called on an empty list.
  EXPECT_TRUE(report.Notes.empty()) << report.Notes.front();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.Graphs[i].Name, expected[i].Name);
    EXPECT_EQ(report.Graphs[i].Outcome, expected[i].Outcome) << expected[i].Name;
    EXPECT_EQ(report.Graphs[i].Reason, expected[i].Reason) << expected[i].Name;
  }
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string error;
  std::vector<std::string> facts = ReadWorkbookFacts(path, error);
  // Counts the lines that begin with "sheet ". The two are the worksheet and the chart BAR; the
  // skipped and refused graphs must leave no empty sheets behind.
  EXPECT_EQ(std::count_if(facts.begin(), facts.end(),
                          [](const std::string& f) { return f.rfind("sheet ", 0) == 0; }),
            2)
      << Joined(facts);
}

TEST(WorkbookWriter, NotesSayWhereARenamedSheetIs) {
  WksBuilder sheet = Regions();
  sheet.Graph(TwoRegions(1)).NamedGraph("Q1/Q2", TwoRegions(1)).NamedGraph("MAIN", TwoRegions(4));
  // Row index 3000 is beyond the 2048 rows a sheet has, so this cell is dropped and must be
  // reported.
  sheet.Number(WksCell(0, 3000), 1).Eof();
  std::string path = ScratchDirectory("workbook_notes") + "/N.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path, "MY:SHEET");
  ASSERT_TRUE(report.Written) << report.Error;
  // The whole list is compared, so its order counts too: the worksheet, the renamed graphs as they
  // were added, then the dropped cells. The first MAIN kept its name and gets no note.
  EXPECT_EQ(report.Notes,
            (std::vector<std::string>{
                "worksheet MY:SHEET is on the sheet MY_SHEET",
                "graph Q1/Q2 is on the sheet Q1_Q2",
                "graph MAIN is on the sheet MAIN (2)",
                "1 cell record outside the sheet's 2048 rows and 256 columns passed over",
            }));
}

// A directory listing comes in no fixed order, so the names are sorted before they are compared.
// Hidden files are listed as well, which lets a leftover temporary file show up.
std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An earlier file is replaced only by a complete workbook; a failure leaves no file behind.
TEST(WorkbookWriter, WritesThroughATemporaryFileInTheSameFolder) {
  std::string dir = ScratchDirectory("workbook_replace");
  std::string path = dir + "/T.xlsx";
  { std::ofstream(path) << "earlier"; }
  WksBuilder sheet = WithGraph(Regions(), TwoRegions(1));
  WorkbookReport report = WriteWorkbookForTest(sheet, path);
  ASSERT_TRUE(report.Written) << report.Error;
  // The exact listing proves both that the earlier file was replaced and that no temporary file
  // stayed beside it.
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"T.xlsx"});
  std::ifstream in(path, std::ios::binary);
  std::string start(2, '\0');
  in.read(start.data(), 2);
  EXPECT_EQ(start, "PK") << "a zip file";
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // A temporary file made by mkstemp can be read by its owner alone. The group's read bit shows
  // that the finished workbook did not keep such a mode; a umask that removes this bit would fail
  // the check.
  EXPECT_NE(info.st_mode & S_IRGRP, 0u) << "made as any file is, not as a private temporary";

  // A folder of the same name stands where the file should go, so the last step cannot succeed.
  // The folder must survive and no temporary file may remain.
  std::filesystem::create_directory(dir + "/AS_DIR.xlsx");
  WorkbookReport blocked = WriteWorkbookForTest(sheet, dir + "/AS_DIR.xlsx");
  EXPECT_FALSE(blocked.Written);
  EXPECT_NE(blocked.Error, "");
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"AS_DIR.xlsx", "T.xlsx"}));

  // The parent folder does not exist; the writer must report that and not create it.
  WorkbookReport nowhere = WriteWorkbookForTest(sheet, dir + "/missing/T.xlsx");
  EXPECT_FALSE(nowhere.Written);
  EXPECT_NE(nowhere.Error.find("no file can be made in"), std::string::npos) << nowhere.Error;
}

// The writer does not count on its caller to have refused the file: on the bytes of a
// family the reader refuses it writes nothing and says why.
TEST(WorkbookWriter, AFamilyTheReaderRefusesGivesNoWorkbook) {
  std::vector<RefusedFamily> cases = FamiliesNoCommandReads();
  cases.push_back(
      {"WORKS.WKS", WksBuilder().Raw(wks::WorksFirstRecord, {0x04, 0x04}), "a Works spreadsheet"});
  // The loop variable is a copy because the next lines add records to its builder. With a cell and
  // an end record present, the refusal has to come from the family and not from an empty or
  // unfinished file.
  for (RefusedFamily c : cases) {
    SCOPED_TRACE(c.File);
    c.Start.Number("A1", 1).Eof();
    std::string dir = ScratchDirectory(std::string("workbook_refused_") + c.File);
    WorkbookReport report = WriteWorkbook(c.Start.Bytes(), "W", {}, dir + "/W.xlsx");
    EXPECT_FALSE(report.Written);
    EXPECT_EQ(report.Error, RefusalText(c));
    // An empty folder shows that not even a temporary file was left behind.
    EXPECT_TRUE(FolderEntries(dir).empty());
  }
}

TEST(WorkbookWriter, ADamagedWorksheetGivesTheWorkbookOfWhatCouldBeRead) {
  WksBuilder sheet;
  // The last record announces 13 bytes but has two, and no end record follows. A1 and A2 come
  // before the break, so A2, the last whole record, must be in the workbook.
  sheet.Bof().Number("A1", 1.5).Number("A2", 2.5).RawWithLength(wks::NumberRecord, 13, {0, 0});
  std::string path = ScratchDirectory("workbook_damaged") + "/D.xlsx";
  WorkbookReport report = WriteWorkbook(sheet.Bytes(), "D", {}, path);
  ASSERT_TRUE(report.Written) << report.Error;
  // Success and a problem are reported together here: Written is true, and RecordProblem tells
  // that the records could not be read to the end.
  EXPECT_NE(report.RecordProblem, "");
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string error;
  std::vector<std::string> facts = ReadWorkbookFacts(path, error);
  EXPECT_NE(std::find(facts.begin(), facts.end(), "cell A2 n 2.5"), facts.end()) << Joined(facts);
}

}  // namespace
