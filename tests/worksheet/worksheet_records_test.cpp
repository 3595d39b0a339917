// The walk's records as collected for the workbook and --cells: what is kept of each record,
// and where damaged files stop the walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/refused_families.h"
#include "support/wks_builder.h"
#include "worksheet/error_values.h"
#include "worksheet/record_reader.h"
#include "worksheet/wks_records.h"
#include "worksheet/worksheet_records.h"

namespace {

std::vector<uint8_t> CellHeader(uint8_t format, uint16_t column, uint16_t row) {
  return {format, static_cast<uint8_t>(column), static_cast<uint8_t>(column >> 8),
          static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8)};
}

std::vector<uint8_t> StringBody(uint16_t column, uint16_t row, const std::string& text) {
  std::vector<uint8_t> body = CellHeader(0xFF, column, row);
  for (char c : text) body.push_back(static_cast<uint8_t>(c));
  body.push_back(0);
  return body;
}

std::vector<uint8_t> WindowBody(uint8_t format, uint16_t width) {
  std::vector<uint8_t> body(31, 0);
  body[wks::WindowFormatOffset] = format;
  body[wks::WindowWidthOffset] = static_cast<uint8_t>(width);
  return body;
}

TEST(WorksheetRecords, KeepsTheFilesOwnValuesFormatsAndTexts) {
  WksBuilder sheet;
  sheet.Bof()
      .Number("A1", 0.1, 0x02)
      .Integer("B1", -1)
      .Label("C1", "^Total", 0x71)
      .Formula("D1", 42.5, {0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x03})
      .Blank("E1", 0x22)
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  ASSERT_EQ(r.Cells.size(), 5u);
  EXPECT_EQ(r.Problem, "");
  EXPECT_EQ(DoubleBits(r.Cells[0].Value), DoubleBits(0.1))
      << "the 8-byte double, not a 6-byte real";
  EXPECT_EQ(r.Cells[0].Format, 0x02);
  EXPECT_EQ(r.Cells[1].Kind, SheetCellKind::Integer);
  EXPECT_EQ(r.Cells[1].Value, -1);
  EXPECT_EQ(r.Cells[2].Kind, SheetCellKind::Label);
  EXPECT_EQ(r.Labels[r.Cells[2].Detail], "^Total");
  EXPECT_EQ(r.Cells[2].Column, 2);
  ASSERT_EQ(r.Cells[3].Kind, SheetCellKind::Formula);
  EXPECT_EQ(r.Cells[3].Value, 42.5);
  EXPECT_EQ(r.Formulas[r.Cells[3].Detail].Code,
            (std::vector<uint8_t>{0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x03}));
  EXPECT_FALSE(r.Formulas[r.Cells[3].Detail].String.has_value());
  EXPECT_EQ(r.Cells[4].Kind, SheetCellKind::Blank);
  EXPECT_EQ(r.Cells[4].Format, 0x22);
}

// The formulas' meaning depends on the release: the family comes with the records.
TEST(WorksheetRecords, TheFamilyIsTheFirstRecords) {
  const struct {
    uint16_t Version;
    FileFamily Family;
  } cases[] = {{WksVersion, FileFamily::Release1A},
               {Wk1Version, FileFamily::Release2},
               {SymphonyVersion, FileFamily::Symphony}};
  for (const auto& c : cases) {
    WksBuilder sheet;
    sheet.Bof(c.Version).Number("A1", 1).Eof();
    EXPECT_EQ(WalkWorksheetRecords(sheet.Bytes()).Family, c.Family) << c.Version;
  }
  WksBuilder noBof;
  noBof.Number("A1", 1).Eof();
  EXPECT_EQ(WalkWorksheetRecords(noBof.Bytes()).Family, FileFamily::NoBof);
}

TEST(WorksheetRecords, AStringRecordGivesItsTextToTheFormulaJustBeforeIt) {
  double stringResult;
  const uint8_t pattern[8] = {1, 0, 0, 0, 0, 0, 0xF8, 0x7F};
  std::memcpy(&stringResult, pattern, sizeof stringResult);
  WksBuilder sheet;
  sheet.Bof()
      .Formula("A1", stringResult)
      .Raw(wks::StringRecord, StringBody(0, 0, "Jan"))
      .Formula("A2", stringResult)
      .Raw(wks::StringRecord, StringBody(0, 5, "elsewhere"))  // another address
      .Formula("A3", stringResult)
      .Number("B3", 1)
      .Raw(wks::StringRecord, StringBody(0, 2, "too late"))  // not just after it
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  ASSERT_EQ(r.Formulas.size(), 3u);
  EXPECT_EQ(r.Formulas[0].String, std::optional<std::string>("Jan"));
  EXPECT_FALSE(r.Formulas[1].String.has_value());
  EXPECT_FALSE(r.Formulas[2].String.has_value());
}

TEST(WorksheetRecords, WindowAndColumnWidthRecords) {
  WksBuilder sheet;
  sheet.Bof()
      .Raw(wks::WindowRecord, WindowBody(0x72, 12))
      .Raw(wks::ColumnWidthRecord, {3, 0, 20})
      .Raw(wks::ColumnWidthRecord, {0, 1, 20})  // column 256: off the sheet
      .Raw(wks::ColumnWidthRecord, {1, 0})      // too short to hold a width
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  EXPECT_EQ(r.DefaultFormat, std::optional<uint8_t>(0x72));
  EXPECT_EQ(r.DefaultWidth, std::optional<int>(12));
  ASSERT_EQ(r.ColumnWidths.size(), 1u);
  EXPECT_EQ(r.ColumnWidths[0], (std::pair<uint8_t, uint8_t>(3, 20)));
}

TEST(WorksheetRecords, CellsOffTheSheetArePassedOverAndCounted) {
  WksBuilder sheet;
  sheet.Bof()
      .Number(WksCell(0, 2048), 1)
      .Number(WksCell(256, 0), 2)
      .Number(WksCell(255, 2047), 3)
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  ASSERT_EQ(r.Cells.size(), 1u);
  EXPECT_EQ(r.Cells[0].Value, 3);
  EXPECT_EQ(r.CellsOffSheet, 2);
}

// Damaged files: what stands before the damage is kept, and the problem is the reader's.
TEST(WorksheetRecords, DamagedFilesGiveWhatCouldBeRead) {
  struct Case {
    const char* Name;
    WksBuilder Sheet;
    std::string Problem;
  };
  auto start = [] {
    WksBuilder b;
    b.Bof().Number("A1", 1);
    return b;
  };
  std::vector<Case> cases;
  cases.push_back({"no EOF record", start(), ProblemNoEofRecord});
  cases.push_back({"cut inside a record", start().RawWithLength(wks::NumberRecord, 13, {0, 0}),
                   ProblemCutRecord});
  cases.push_back({"cut inside a header", start().RawBytes({0x0E, 0x00, 0x0D}), ProblemCutRecord});
  cases.push_back(
      {"negative length", start().RawWithLength(wks::NumberRecord, -2, {}), ProblemBadLength});
  cases.push_back({"length above 2048",
                   start().RawWithLength(wks::LabelRecord, 2049, std::vector<uint8_t>(2049, 'x')),
                   ProblemBadLength});
  cases.push_back({"short cell records",
                   start()
                       .Raw(wks::NumberRecord, {0xFF, 1, 0, 0})
                       .Raw(wks::IntegerRecord, {0xFF, 1, 0, 0, 0, 1})
                       .Raw(wks::FormulaRecord, std::vector<uint8_t>(12, 0))
                       .Eof(),
                   ""});
  for (const Case& c : cases) {
    WorksheetRecords r = WalkWorksheetRecords(c.Sheet.Bytes());
    EXPECT_EQ(r.Problem, c.Problem) << c.Name;
    ASSERT_EQ(r.Cells.size(), 1u) << c.Name;
    EXPECT_EQ(r.Cells[0].Value, 1) << c.Name;
  }
}

// Its code cut, the formula cannot be translated; its stored value is whole and stays.
TEST(WorksheetRecords, AFormulaClaimingMoreCodeThanItsRecordKeepsItsValue) {
  std::vector<uint8_t> body = CellHeader(0xFF, 0, 0);
  auto value = DoubleBytes(7);
  body.insert(body.end(), value.begin(), value.end());
  body.insert(body.end(), {0xF0, 0x00, 0x03});  // 240 bytes claimed, one held
  WksBuilder sheet;
  sheet.Bof().Raw(wks::FormulaRecord, body).Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  ASSERT_EQ(r.Formulas.size(), 1u);
  EXPECT_TRUE(r.Formulas[0].Code.empty());
  EXPECT_EQ(r.Formulas[0].KeptBecause, "its code runs past the end of its record");
  EXPECT_EQ(r.Cells[0].Value, 7);
  EXPECT_EQ(r.Notes, std::vector<std::string>{"1 formula whose code runs past the end of its "
                                              "record: kept as its stored value"});
}

TEST(WorksheetRecords, AWorksSpreadsheetIsRefused) {
  WksBuilder sheet;
  sheet.Raw(wks::WorksFirstRecord, {0x04, 0x04}).Number("A1", 1).Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  EXPECT_EQ(r.Refusal, "Not a 1-2-3 worksheet (a Works spreadsheet)");
  EXPECT_EQ(r.Problem, ProblemWorksSpreadsheet);
  EXPECT_TRUE(r.Cells.empty());
}

GraphSpec SkipGraph(uint8_t low, uint8_t high, int bodyLength = GraphBodyLength) {
  GraphSpec g;
  g.XDivisions = low;
  g.YDivisions = high;
  g.BodyLength = bodyLength;
  return g;
}

// The families the reader does not read are refused as it refuses them, by the first
// record alone: nothing of their cells is taken.
TEST(WorksheetRecords, FamiliesTheReaderDoesNotReadAreRefused) {
  for (RefusedFamily c : FamiliesNoCommandReads()) {
    SCOPED_TRACE(c.File);
    c.Start.Number("A1", 1).Eof();
    WorksheetRecords r = WalkWorksheetRecords(c.Start.Bytes());
    EXPECT_EQ(r.Refusal, RefusalText(c));
    EXPECT_EQ(r.Problem, ProblemOtherFamily);
    EXPECT_TRUE(r.Cells.empty());
  }
}

// Quattro Pro files as the reader reads them: a label's length byte is no letter of it, a
// notebook's cell header is longer, and its pages after the first are left out.
TEST(WorksheetRecords, QuattroCellsAreReadWithTheirOwnLabelsAndHeaders) {
  for (bool notebook : {false, true}) {
    SCOPED_TRACE(notebook ? "WQ2" : "WQ1");
    WksBuilder sheet;
    sheet.Bof(notebook ? Wq2Version : Wq1Version);
    if (notebook) sheet.PagedCells();
    sheet.QuattroLabel("A1", "'foo", 0x02).Number("B2", 0.1, 0x02).Integer("C3", -4);
    if (notebook) sheet.QuattroPage(1).Number("D4", 9).QuattroLabel("D5", "'page two");
    sheet.Eof();
    WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
    EXPECT_EQ(r.Problem, "");
    ASSERT_EQ(r.Cells.size(), 3u) << "the first page only";
    EXPECT_EQ(r.Labels[r.Cells[0].Detail], "'foo");
    EXPECT_EQ(r.Cells[1].Column, 1);
    EXPECT_EQ(r.Cells[1].Row, 1);
    EXPECT_EQ(DoubleBits(r.Cells[1].Value), DoubleBits(0.1));
    EXPECT_EQ(r.Cells[1].Format, notebook ? 0xFF : 0x02) << "a notebook's cell names a style";
    EXPECT_EQ(r.Cells[2].Value, -4);
    EXPECT_EQ(r.Cells[2].Row, 2);
  }
}

// A label whose length byte claims more than its record holds keeps what it holds.
TEST(WorksheetRecords, AQuattroLabelClaimingMoreTextThanItsRecordKeepsWhatItHolds) {
  std::vector<uint8_t> body = CellHeader(0xFF, 0, 0);
  body.insert(body.end(), {'^', 200, 'a', 'b'});
  WksBuilder sheet;
  sheet.Bof(Wq1Version).Raw(wks::LabelRecord, body).Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  ASSERT_EQ(r.Cells.size(), 1u);
  EXPECT_EQ(r.Labels[0], "^ab");
}

// Quattro keeps a formula's references apart from its code: its value stays, with the
// reason, and no code is kept that could be read as 1-2-3 code. Its graph records do not
// enter the graph table.
TEST(WorksheetRecords, QuattroFormulasKeepTheirValuesAndItsGraphsStayOutOfTheTable) {
  for (bool notebook : {false, true}) {
    SCOPED_TRACE(notebook ? "WQ2" : "WQ1");
    GraphSpec graph = SkipGraph(3, 0, notebook ? Wq2GraphBodyLength : Wq1GraphBodyLength);
    WksBuilder sheet;
    sheet.Bof(notebook ? Wq2Version : Wq1Version);
    if (notebook) sheet.PagedCells();
    sheet.QuattroFormula("A1", 7.5).Graph(graph).NamedGraph("NAMED", graph).Eof();
    WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
    ASSERT_EQ(r.Cells.size(), 1u);
    ASSERT_EQ(r.Cells[0].Kind, SheetCellKind::Formula);
    EXPECT_EQ(r.Cells[0].Value, 7.5);
    const SheetFormula& formula = r.Formulas[r.Cells[0].Detail];
    EXPECT_EQ(formula.KeptBecause, "Quattro Pro formula");
    EXPECT_TRUE(formula.Code.empty());
    EXPECT_EQ(r.SkipWords, std::vector<GraphSkipWord>{GraphSkipWord()});
  }
}

// The skip word as the record holds it; a body that stops short of it keeps the current
// graph's, as the program's named graphs start from the current graph's settings.
TEST(WorksheetRecords, SkipWordsFollowTheGraphTable) {
  WksBuilder sheet;
  sheet.Bof()
      .NamedGraph("FIRST", SkipGraph(0, 0, OldGraphBodyLength))
      .Graph(SkipGraph(3, 0))
      .NamedGraph("SECOND", SkipGraph(1, 0))
      .NamedGraph("THIRD", SkipGraph(9, 9, OldGraphBodyLength))
      .Graph(SkipGraph(0, 0, OldGraphBodyLength))
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  ASSERT_EQ(r.SkipWords.size(), 4u);
  EXPECT_EQ(r.SkipWords[0], GraphSkipWord(3)) << "a short GRAPH body keeps the earlier word";
  EXPECT_EQ(r.SkipWords[1], GraphSkipWord()) << "no record held one yet";
  EXPECT_EQ(r.SkipWords[2], GraphSkipWord(1));
  EXPECT_EQ(r.SkipWords[3], GraphSkipWord(3));
}

TEST(WorksheetRecords, TheFiftyFirstNamedGraphReplacesTheFiftieth) {
  WksBuilder sheet;
  sheet.Bof();
  for (int n = 1; n <= 52; ++n) sheet.NamedGraph("G" + std::to_string(n), SkipGraph(n, 0));
  sheet.Eof();
  WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
  ASSERT_EQ(r.SkipWords.size(), 51u);
  EXPECT_EQ(r.SkipWords[49], GraphSkipWord(49));
  EXPECT_EQ(r.SkipWords[50], GraphSkipWord(52));
}

// Symphony's graph records enter the table as named graphs, its name record picks the
// current one: each entry's skip word is that of the graph the program holds there. A file
// of release 1A holds no Symphony records: there they are passed over.
TEST(WorksheetRecords, SymphonySkipWordsFollowItsGraphRecords) {
  struct TestCase {
    const char* Name;
    uint16_t Version;
    std::vector<GraphSkipWord> Words;
  };
  const TestCase cases[] = {
      {"WRK",
       SymphonyVersion,
       {GraphSkipWord(0x0204), GraphSkipWord(0x0103), GraphSkipWord(0x0204)}},
      {"WR1", Wk1Version, {GraphSkipWord(0x0204), GraphSkipWord(0x0103), GraphSkipWord(0x0204)}},
      {"WKS", WksVersion, {GraphSkipWord()}},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    GraphSpec one = SkipGraph(3, 1, SymphonyGraphBodyLength);
    GraphSpec two = SkipGraph(4, 2, SymphonyGraphBodyLength);
    WksBuilder sheet;
    sheet.Bof(c.Version)
        .SymphonyGraph("ONE", one)
        .SymphonyGraph("TWO", two)
        .SymphonyGraphName("TWO")
        .Eof();
    WorksheetRecords r = WalkWorksheetRecords(sheet.Bytes());
    EXPECT_EQ(r.SkipWords, c.Words);
  }
}

}  // namespace

namespace {

SheetCell CellAt(uint8_t sheet, uint16_t row, uint16_t column, double value) {
  SheetCell cell;
  cell.Sheet = sheet;
  cell.Row = row;
  cell.Column = column;
  cell.Kind = SheetCellKind::Number;
  cell.Value = value;
  return cell;
}

// Sheet by sheet, row by row, each address's last record; a file in order stays in order.
TEST(WorksheetRecords, CellsInRowOrderKeepTheLastRecordOfEachAddress) {
  struct Case {
    const char* name;
    std::vector<SheetCell> cells;
    std::vector<uint32_t> order;
  };
  const std::vector<Case> cases = {
      {"shuffled",
       {CellAt(0, 1, 0, 1), CellAt(0, 0, 5, 2), CellAt(0, 1, 0, 3), CellAt(0, 0, 2, 4),
        CellAt(0, 2047, 255, 5)},
       {3, 1, 2, 4}},
      {"in order", {CellAt(0, 0, 0, 1), CellAt(0, 0, 1, 2), CellAt(0, 0, 1, 3)}, {0, 2}},
      {"sheets", {CellAt(1, 0, 0, 1), CellAt(0, 65535, 0, 2), CellAt(1, 0, 0, 3)}, {1, 2}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CellsInRowOrder(c.cells), c.order) << c.name;
}

}  // namespace
