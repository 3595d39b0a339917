// The later releases' workbooks written whole: a worksheet for each sheet, every cell and
// note, formulas across sheets that other programs compute to the stored values.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "support/release3_fixtures.h"
#include "support/test_paths.h"
#include "support/wks_builder.h"
#include "support/workbook_fixture.h"
#include "util/text_helpers.h"
#include "workbook/formula_translator.h"
#include "workbook/workbook_writer.h"
#include "worksheet/worksheet_records.h"

namespace {

// Builds worksheets in memory, writes them as workbooks and checks what comes back as plain text
// lines, one for each sheet, cell, comment, format or width. The same lines serve every
// comparison: against expected fragments, against values recalculated by other programs, and
// against the cells on which two other importers agree. Tests that need an outside program skip
// when it is missing, after the checks that can do without it. Each test writes into a scratch
// directory of its own.
std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(Release3Workbook, EverySheetComesOverWithItsCellsNotesAndFormulas) {
  std::string path = ScratchDirectory("release3_workbook") + "/BOOK.xlsx";
  // Nothing below makes sense without a written file, so a failure ends the test here and shows
  // the writer's own error.
  WorkbookReport report = WriteWorkbook(ThreeSheetBook().Bytes(), "BOOK", {}, path);
  ASSERT_TRUE(report.Written) << report.Error;
  EXPECT_EQ(report.RecordProblem, "");
  EXPECT_EQ(report.FormulasKeptAsValues, 3);
  EXPECT_NE(std::find(report.Notes.begin(), report.Notes.end(),
                      "C:A2: formula kept as its value (the formula refers to a named range)"),
            report.Notes.end())
      << Lines(report.Notes);
  // Skipping only now lets the report checks above run on a machine without the reader.
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string error;
  // With true the lines carry formulas, comments, formats and widths beside the values. That is
  // why COSTS 98!A2 is expected twice, once as n 20.0 and once with its formula.
  std::vector<std::string> lines = ReadEverySheet(path, true, error);
  ASSERT_EQ(error, "");
  // Joined into one string, so a fragment can span several lines, as the three sheet names in
  // order do. A closing line break pins the end of a line; the width has none and accepts digits
  // after 20.
  std::string all = Lines(lines);
  for (const char* expected : {
           "sheet SALES\nsheet COSTS 98\nsheet C\n",
           "SALES!A1 s Caf\u00e9\n",
           "SALES!B2 n 0.15\n",
           "SALES!B3 n 123.45\n",
           "COSTS 98!A1 n 2.5\n",
           "COSTS 98!A2 n 20.0\n",
           "COSTS 98!A4 f =#VALUE!\n",
           "COSTS 98!A5 f =NA()\n",
           "COSTS 98!A6 s XCAF\u00c9\n",
           "C!A2 n 5.0\n",
           "C!A3 n 6.0\n",
           "C!A4 n 7.0\n",
           "SALES!B4 f =SUM(B1:B3)\n",
           "COSTS 98!A2 f =SALES!$B$1*2\n",
           "COSTS 98!A3 f =A1+1\n",
           "COSTS 98!A6 f =UPPER(\"x\"&SALES!$A$1)\n",
           "C!A1 f =SUM(SALES:'COSTS 98'!$B$1:$B$2)\n",
           "C!A5 f =AVERAGE(SALES!$A$1:$B$2)\n",
           "C!A6 f =SIGN('COSTS 98'!$A$1)\n",
           "SALES!B1 comment checked\n",
           "SALES!B3 format $#,##0.00_);($#,##0.00)\n",
           "SALES!A width 20",
       }) {
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  }
  // The cell's own comment must survive with the explanation added behind it. The fragment stops
  // before the reason, so its wording is not tied down here.
  EXPECT_NE(all.find("C!A2 comment by name  Kept as the worksheet's value"), std::string::npos)
      << all;
}

// gnumeric and LibreOffice open the workbook and compute each formula to the stored value.
TEST(Release3Workbook, OtherProgramsComputeTheStoredValues) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string dir = ScratchDirectory("release3_workbook_recalc");
  std::string path = dir + "/BOOK.xlsx";
  ASSERT_TRUE(WriteWorkbook(ThreeSheetBook().Bytes(), "BOOK", {}, path).Written);
  std::string error;
  // These are the values the writer cached beside the formulas, read before any other program has
  // computed them.
  std::vector<std::string> stored = ReadEverySheet(path, false, error);
  ASSERT_EQ(error, "");
  // An error cached by the writer reads back as a text; computed, it is an error.
  for (std::string& line : stored) {
    // The match starts at the blank, so the kind letter is one further on: "A4 s #VALUE!" becomes
    // "A4 e #VALUE!".
    std::size_t at = line.find(" s #");
    if (at != std::string::npos) line[at + 1] = 'e';
  }
  std::vector<std::pair<std::string, std::string>> readers;
  if (HasGnumeric()) readers.push_back({"gnumeric", RecalculateWithGnumeric(path)});
  if (HasLibreOffice()) {
    readers.push_back({"LibreOffice", ConvertWithLibreOfficeRecalculating(path, dir)});
  }
  // With no reader the loop below would run zero times and pass without having compared anything.
  if (readers.empty()) GTEST_SKIP() << "neither gnumeric nor LibreOffice is installed";
  for (const auto& [name, recalculated] : readers) {
    SCOPED_TRACE(name);
    // An empty path means the program produced no workbook. The assertion ends the whole test, so
    // a later reader is not tried.
    ASSERT_NE(recalculated, "");
    std::vector<std::string> computed = ReadEverySheet(recalculated, false, error);
    ASSERT_EQ(error, "");
    // Whole lists are compared, so a missing sheet, an extra cell or another order fails as well
    // as a wrong value.
    EXPECT_EQ(Lines(computed), Lines(stored));
  }
}

// The shortest text that reads back as the same double: numbers compared exactly.
std::string Shortest(double value) {
  // The longest shortest text of a double has 24 characters, so 32 always suffice and the error
  // code can be left alone. to_chars writes no closing null; the length comes from its end
  // pointer.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The files open in this process.
int OpenFiles() {
  // The iterator's own descriptor on the directory is counted too. It adds one to every count, so
  // only differences between two calls mean anything.
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    static_cast<void>(entry);
    ++n;
  }
  return n;
}

// Sheets without a cell leave no temporary file open behind them, and still open.
TEST(Release3Workbook, EmptySheetsLeaveNoFileOpen) {
  std::string dir = ScratchDirectory("release3_empty_sheets");
  Release3Builder book;
  // The 3 is the last sheet's index: four sheets, A to D, of which only B has a cell.
  book.Bof(Wk3Code, 3).Number("B:A1", 1).Eof();
  WksBuilder empty;
  empty.Bof().Eof();
  int before = OpenFiles();
  // Repeated so that a leak adds up: one file left for each empty sheet would make four a round
  // and forty in the end.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(WriteWorkbook(book.Bytes(), "BOOK", {}, dir + "/BOOK.xlsx").Written);
    ASSERT_TRUE(WriteWorkbook(empty.Bytes(), "EMPTY", {}, dir + "/EMPTY.xlsx").Written);
  }
  EXPECT_EQ(OpenFiles(), before);
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string error;
  EXPECT_EQ(Lines(ReadEverySheet(dir + "/BOOK.xlsx", false, error)),
            "sheet A\nsheet B\nsheet C\nsheet D\nB!A1 n 1.0\n");
  EXPECT_EQ(Lines(ReadEverySheet(dir + "/EMPTY.xlsx", false, error)), "sheet EMPTY\n");
}

Release3Builder NumberBook();
void ExpectAgreementWithPeers(const Release3Builder& book);

// Where gnumeric's and LibreOffice's own imports of the file agree on a cell, the walk
// reads the same.
TEST(Release3Workbook, CellsAgreeWithThoseThePeersAgreeOn) {
  if (!HasWorkbookReader() || !HasGnumeric() || !HasLibreOffice()) {
    GTEST_SKIP() << "openpyxl, gnumeric or LibreOffice is missing";
  }
  for (const Release3Builder& book : {ThreeSheetBook(), NumberBook()}) {
    // The helper's assertions leave only the helper, so the second book is still tried after the
    // first has failed.
    ExpectAgreementWithPeers(book);
  }
}

// Every packed form's scales and signs, and 10-byte reals that need rounding; a release-4
// code, as gnumeric reads the cells of a release-3 code with release 2's layout.
Release3Builder NumberBook() {
  Release3Builder book;
  book.Bof(Wk4Code, 0);
  uint16_t row = 0;
  for (int scale = 0; scale < 8; ++scale) {
    for (int mantissa : {1, 7, -3, 2047, -2048}) {
      // Bit 0 marks the scaled form, bits 1 to 3 hold the scale and the upper twelve a signed
      // mantissa, hence the limits 2047 and -2048. The cast keeps the low 16 bits: -3 at scale 2
      // is 0xFFD5, or -0.15.
      uint16_t word = static_cast<uint16_t>(mantissa << 4 | scale << 1 | 1);
      book.Small(Release3Cell(0, 0, row++), word);
    }
  }
  // Below the 26-bit mantissa 0x20 is the sign, 0x10 divides instead of multiplying, and four bits
  // give the power of ten: 0x13 makes 12.345 of 12345, and 0x35 makes -0.12345.
  for (uint32_t word : {5u << 6, 5u << 6 | 0x20, 12345u << 6 | 0x13, 12345u << 6 | 0x35,
                        0x3FFFFFFu << 6 | 0x1F, 77u << 6 | 9}) {
    book.Packed(Release3Cell(0, 1, row++), word);
  }
  // A double drops the low eleven bits of this mantissa. 0x400 is exactly half and rounds down to
  // even, 0xC00 is half above an odd bit and rounds up, and 0x401, 0x3FF and 0x7FF lie to either
  // side.
  for (uint64_t low : {0x400ULL, 0x401ULL, 0xC00ULL, 0x3FFULL, 0x7FFULL}) {
    book.Extended(Release3Cell(0, 2, row++), ExtendedBytes((1ULL << 63) | low, 0x3FFF + 20));
  }
  // The ends of the unscaled form, 16383 and -16384.
  book.Small(Release3Cell(0, 3, 0), 0x7FFE).Small(Release3Cell(0, 3, 1), 0x8000).Eof();
  return book;
}

void ExpectAgreementWithPeers(const Release3Builder& book) {
  static int n = 0;
  std::string dir = ScratchDirectory("release3_peers_" + std::to_string(n++));
  ASSERT_TRUE(book.WriteTo(dir + "/BOOK.WK4"));
  std::string error;
  std::vector<std::string> agreed = PeerCells(dir + "/BOOK.WK4", dir, error);
  ASSERT_EQ(error, "");
  // Guards against a hollow pass: without agreed cells the last loop would check nothing.
  ASSERT_GE(agreed.size(), 10u) << dir << "\n" << Lines(agreed);
  WorksheetRecords records = WalkWorksheetRecords(book.Bytes());
  std::vector<std::string> ours;
  for (const SheetCell& cell : records.Cells) {
    std::string where = std::to_string(cell.Sheet) + "!" + CellName(cell.Row, cell.Column);
    // Detail indexes Labels or Formulas depending on the kind, so the kind must be tested before
    // it is used.
    if (cell.Kind == SheetCellKind::Label) {
      ours.push_back(where + " s " + records.Labels[cell.Detail].substr(1));  // its prefix off
    } else if (cell.Kind == SheetCellKind::Formula && records.Formulas[cell.Detail].String) {
      ours.push_back(where + " s " + *records.Formulas[cell.Detail].String);
    } else {
      ours.push_back(where + " n " + Shortest(cell.Value));
    }
  }
  for (const std::string& line : agreed) {
    std::size_t space = line.find(' ');
    std::string where = line.substr(0, space);
    std::string value = line.substr(space + 1);
    // The peers may print a number differently, such as 20.0 for 20, so it is parsed and printed
    // again the way ours are.
    if (value.rfind("n ", 0) == 0) value = "n " + Shortest(std::stod(value.substr(2)));
    // The check runs one way: cells that only our walk finds do not fail it.
    EXPECT_NE(std::find(ours.begin(), ours.end(), where + " " + value), ours.end()) << line << "\n"
                                                                                    << Lines(ours);
  }
}

}  // namespace
