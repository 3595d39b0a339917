// Formulas in the workbook: today's formula with the stored value cached, and the formulas
// that keep their value (untranslatable, on a cycle) with a comment, a note and a count.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "support/formula_code.h"
#include "support/test_paths.h"
#include "support/workbook_fixture.h"

namespace {

// Builds small worksheets record by record, writes them out as .xlsx workbooks and checks what
// became of their formulas. The tests follow one path: a WksBuilder is closed with its end record,
// a WorkbookReport is checked for counts and notes, then the saved file is read back as text lines
// that Has compares whole. Expected formulas, stored values and cell comments are therefore
// written exactly as the reader prints them. Read-back needs openpyxl, and the character code test
// needs Gnumeric too; a test skips what it cannot run.
constexpr uint8_t CellPointer = 0x4F;
constexpr uint8_t Upper = 0x66;
constexpr uint8_t NotAvailable = 0x1F;
const std::array<uint8_t, 8> NaBytes = {0, 0, 0, 0, 0, 0, 0xF0, 0xFF};

// Copies the bytes as they lie in memory, with no numeric conversion, so a special stored value
// reaches the formula record bit for bit.
double FromBytes(const std::array<uint8_t, 8>& bytes) {
  double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// Matches a complete line, not a part of one: "B1 n 20.0" is not found by "B1 n 20". A changed
// number format or a trailing blank therefore fails the test.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(WorkbookFormulas, FormulasComeOverWithTheirValuesAndTheRestStayValues) {
  WksBuilder sheet;
  sheet.Bof().Number("A1", 10).Label("A2", "'x");
  // The third argument is the formula code in postfix order: the operands A1 and 2 come first,
  // then the operator. The reader must show it as =A1*2, beside the stored 20.
  sheet.Formula("B1", 20, FormulaCode("B1").Ref("A1").Integer(2).Op(op::Multiply).Bytes());
  sheet.Formula("B2", 1, FormulaCode("B2").Ref("A2").Integer(1).Op(op::Add).Bytes());
  sheet.Formula("B3", 5, FormulaCode("B3").Text("row").Op(CellPointer).Bytes());
  // C1 reads C2 and C2 reads C1, so neither can be worked out first. Both must lose their formula
  // and keep the stored 3 and 2.
  sheet.Formula("C1", 3, FormulaCode("C1").Ref("C2").Integer(1).Op(op::Add).Bytes());
  sheet.Formula("C2", 2, FormulaCode("C2").Ref("C1").Integer(1).Op(op::Add).Bytes());
  // The number slot holds a marker for a text result; the text itself, X, comes in the string
  // record that must follow the formula.
  sheet.Formula("B4", FormulaTextValue(), FormulaCode("B4").Ref("A2").Op(Upper).Bytes())
      .String("B4", "X");
  sheet.Formula("B5", FromBytes(NaBytes), FormulaCode("B5").Op(NotAvailable).Bytes());
  // A text formula counts as a label; a later record of an address replaces the earlier.
  sheet.Formula("B6", 1, FormulaCode("B6").Ref("B4").Integer(1).Op(op::Add).Bytes());
  sheet.Formula("B7", 0, FormulaCode("B7").Op(0x07).Bytes());
  // This record replaces the B7 above it, so B7 must read =4, and the earlier formula must add
  // nothing to the count of formulas kept as values.
  sheet.Formula("B7", 4, FormulaCode("B7").Integer(4).Bytes());
  sheet.Eof();
  std::string path = ScratchDirectory("workbook_formulas") + "/F.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path);
  ASSERT_TRUE(report.Written) << report.Error;
  // The three are B3, with its untranslatable function, and the cycle's C1 and C2.
  EXPECT_EQ(report.FormulasKeptAsValues, 3);
  EXPECT_TRUE(Has(report.Notes,
                  "B3: formula kept as its value (@CELLPOINTER has no equal in "
                  "today's spreadsheets)"))
      << Lines(report.Notes);
  EXPECT_TRUE(Has(report.Notes,
                  "C1: formula kept as its value (the formula lies on a cycle of "
                  "references)"))
      << Lines(report.Notes);
  EXPECT_TRUE(Has(report.Notes,
                  "C2: formula kept as its value (the formula lies on a cycle of "
                  "references)"))
      << Lines(report.Notes);

  // Placed after the checks on the report, so those still run on a machine without openpyxl; the
  // skip leaves the test at this point.
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not read back";
  std::string error;
  std::vector<std::string> lines = ReadSheetValues(path, true, error);
  ASSERT_EQ(error, "");
  // A2 holds a label, which counts as zero in worksheet arithmetic, so a reference to it is
  // wrapped: A2+1 becomes N(A2)+1. The same goes for B4, a formula with a text result. UPPER takes
  // its A2 bare, since it wants the text.
  const std::vector<std::string> expected = {
      "B1 f =A1*2",
      "B1 n 20.0",
      "B2 f =N(A2)+1",
      "B2 n 1.0",
      "B3 n 5.0",
      "B3 comment Kept as the worksheet's value: @CELLPOINTER has no equal in today's "
      "spreadsheets.",
      "C1 n 3.0",
      "C1 comment Kept as the worksheet's value: the formula lies on a cycle of references.",
      "B4 f =UPPER(A2)",
      "B4 s X",
      "B5 f =NA()",
      "B5 s #N/A",
      "B6 f =N(B4)+1",
      "B7 f =4",
  };
  for (const std::string& line : expected)
    EXPECT_TRUE(Has(lines, line)) << line << "\n" << Lines(lines);
  EXPECT_FALSE(Has(lines, "B3 f =B3")) << Lines(lines);
}

// Code page 437 (the PC's character set): byte 130 is é, 65 is A, 3 is ♥, 34 is the quote.
TEST(WorkbookFormulas, CharacterCodesAreCodePage437AfterARecalculation) {
  if (!HasGnumeric()) GTEST_SKIP() << "gnumeric's ssconvert is not installed: not checked";
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not read back";
  constexpr uint8_t Char = 0x4A, Code = 0x4B;
  WksBuilder sheet;
  sheet.Bof();
  const struct {
    int Byte;
    const char* Glyph;
  } glyphs[] = {{130, "é"}, {65, "A"}, {3, "♥"}, {34, "\""}, {255, " "}};
  uint16_t row = 0;
  for (const auto& g : glyphs) {
    // Column comes first and both numbers count from zero, so the first pass fills A1 and B1.
    // Column A turns the byte into a character, column B turns the character back into its code.
    WksCell a(0, row), b(1, row);
    // The stored results, "stale" here and 0 in column B, are wrong on purpose: a workbook read
    // back without having been recalculated fails the checks below.
    sheet
        .Formula(a, FormulaTextValue(),
                 FormulaCode().Integer(static_cast<int16_t>(g.Byte)).Op(Char).Bytes())
        .String(a, "stale");
    sheet.Formula(b, 0,
                  FormulaCode().Text(std::string(1, static_cast<char>(g.Byte))).Op(Code).Bytes());
    ++row;
  }
  // 256 is one past the largest byte, so it has no character; after recalculation C1 must show an
  // error, not the stored text.
  sheet.Formula(WksCell(2, 0), FormulaTextValue(), FormulaCode().Integer(256).Op(Char).Bytes())
      .String(WksCell(2, 0), "stale");
  sheet.Eof();
  std::string path = ScratchDirectory("workbook_formulas_codes") + "/C.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path);
  ASSERT_TRUE(report.Written) << report.Error;
  EXPECT_EQ(report.FormulasKeptAsValues, 0) << Lines(report.Notes);
  std::string out = RecalculateWithGnumeric(path);
  ASSERT_FALSE(out.empty());
  std::string error;
  std::vector<std::string> lines = ReadSheetValues(out, false, error);
  ASSERT_EQ(error, "");
  // From here the row is the sheet's own number, counted from 1, where the records above counted
  // from 0. For byte 130 the lines sought are "A1 s é" and "B1 n 130.0".
  row = 1;
  for (const auto& g : glyphs) {
    std::string r = std::to_string(row++);
    EXPECT_TRUE(Has(lines, "A" + r + " s " + g.Glyph) ||
                (g.Byte == 255 && Has(lines, "A" + r + " s  ")))
        << g.Byte << "\n"
        << Lines(lines);
    // A label of byte 255 shows a blank, whose code is the space's.
    int code = g.Byte == 255 ? 32 : g.Byte;
    EXPECT_TRUE(Has(lines, "B" + r + " n " + std::to_string(code) + ".0")) << g.Byte << "\n"
                                                                           << Lines(lines);
  }
  EXPECT_TRUE(Has(lines, "C1 e #DIV/0!")) << Lines(lines);
}

// 37h is @TODAY in a 1A worksheet and @NOW, date and time, in a release-2 one; either, and
// @RAND, stays live, its comment giving the value the worksheet stored.
TEST(WorkbookFormulas, ClockAndChanceStayLiveWithTheStoredValueInAComment) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not read back";
  constexpr uint8_t Today = 0x37, Random = 0x35;
  struct Case {
    const char* Name;
    uint16_t Version;
    const char* Formula;
  };
  // Both cases use the same opcode 37h; the version in the opening record alone decides between
  // TODAY and NOW.
  const Case cases[] = {
      {"WKS", WksVersion, "A1 f =TODAY()"},
      {"WK1", Wk1Version, "A1 f =NOW()"},
  };
  for (const Case& c : cases) {
    WksBuilder sheet;
    sheet.Bof(c.Version);
    sheet.Formula("A1", 33604.75, FormulaCode("A1").Op(Today).Bytes());
    sheet.Formula("A2", 0.25, FormulaCode("A2").Op(Random).Integer(2).Op(op::Multiply).Bytes());
    // A constant formula, the counterexample: it reads no clock and no random number, so it must
    // not receive the comment about a stored value.
    sheet.Formula("A3", 3, FormulaCode("A3").Integer(3).Bytes());
    // Reading a live cell, it changes with it.
    sheet.Formula("A4", 33605.75, FormulaCode("A4").Ref("A1").Integer(1).Op(op::Add).Bytes());
    sheet.Eof();
    std::string path =
        ScratchDirectory(std::string("workbook_formulas_live_") + c.Name) + "/L.xlsx";
    WorkbookReport report = WriteWorkbookForTest(sheet, path);
    ASSERT_TRUE(report.Written) << report.Error;
    // A live formula is not counted as kept, although its stored value is put in a comment.
    EXPECT_EQ(report.FormulasKeptAsValues, 0) << Lines(report.Notes);
    std::string error;
    std::vector<std::string> lines = ReadSheetValues(path, true, error);
    ASSERT_EQ(error, "") << c.Name;
    const std::string stored =
        " comment Computed anew from today's date or a new random number; the "
        "worksheet stored ";
    // The first string is wrapped in std::string so that the braces hold one type; a bare char
    // pointer among strings would not compile. A4 is in the list because it reads A1: 33604.75 + 1
    // gives its stored 33605.75.
    for (const std::string& line :
         {std::string(c.Formula), "A1" + stored + "33604.75.", std::string("A2 f =RAND()*2"),
          "A2" + stored + "0.25.", "A4" + stored + "33605.75."}) {
      EXPECT_TRUE(Has(lines, line)) << c.Name << ": " << line << "\n" << Lines(lines);
    }
    EXPECT_FALSE(Has(lines, "A3" + stored + "3.")) << c.Name << "\n" << Lines(lines);
  }
}

// A label of nothing but its prefix is still a text, aligned as its prefix says.
TEST(WorkbookFormulas, LabelsOfNoTextAreEmptyTextsInTheirAlignment) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not read back";
  WksBuilder sheet;
  // The prefix sets the alignment: ' is left, ^ is centre and " is right. D1 has a letter after
  // its prefix and must stay a plain string, while the three empty ones become the formula ="".
  sheet.Bof().Label("A1", "'").Label("B1", "^").Label("C1", "\"").Label("D1", "'x").Eof();
  std::string path = ScratchDirectory("workbook_formulas_empty_labels") + "/E.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path);
  ASSERT_TRUE(report.Written) << report.Error;
  std::string error;
  std::vector<std::string> facts = ReadWorkbookFacts(path, error);
  ASSERT_EQ(error, "");
  for (const char* fact :
       {"cell A1 f '=\"\"'", "align A1 left", "cell B1 f '=\"\"'", "align B1 center",
        "cell C1 f '=\"\"'", "align C1 right", "cell D1 s 'x'"}) {
    EXPECT_TRUE(Has(facts, fact)) << fact << "\n" << Lines(facts);
  }
}

TEST(WorkbookFormulas, ManyKeptFormulasAreNamedUpToFifty) {
  WksBuilder sheet;
  sheet.Bof();
  // The rows run from 0 to 59, giving A1 to A60, each with its row number as the stored value.
  for (uint16_t row = 0; row < 60; ++row) sheet.Formula(WksCell(0, row), row);  // a lone return
  sheet.Eof();
  std::string path = ScratchDirectory("workbook_formulas_many") + "/M.xlsx";
  WorkbookReport report = WriteWorkbookForTest(sheet, path);
  ASSERT_TRUE(report.Written) << report.Error;
  EXPECT_EQ(report.FormulasKeptAsValues, 60);
  // Fifty named formulas and one closing line make 51 notes, and 60 - 50 leaves the 10 that line
  // reports. The assertion stops the test here on a wrong size, because Notes[0] and Notes[50] are
  // read next.
  ASSERT_EQ(report.Notes.size(), 51u) << Lines(report.Notes);
  EXPECT_EQ(report.Notes[0],
            "A1: formula kept as its value (the formula code leaves no single value)");
  EXPECT_EQ(report.Notes[50],
            "... and 10 more formulas kept as their values (see their cell comments)");
}

}  // namespace
