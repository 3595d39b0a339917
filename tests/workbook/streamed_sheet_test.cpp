// The sheet part we stream into the package against the part libxlsxwriter writes itself
// for the same cells: the same XML, byte for byte, where both print a number alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_paths.h"
#include "workbook/minizip_package.h"
#include "workbook/streamed_sheet_part.h"
#include "xlsxwriter.h"

namespace {

// Writes one table of cells twice, once through libxlsxwriter's own calls and once by streaming
// the sheet's XML into a frame workbook without cells, and compares the package parts as text.
// Both ways share the code that makes the workbook, its sheet and its formats, so a difference can
// only come from how the cells are written. The frame must be closed before it is joined, as the
// join reads it back from disk. Smaller tests feed the join and the sheet writer inputs they must
// refuse.
enum class Kind { Number, Text, Formula, ArrayFormula, FormulaText, Blank };
// The values index the style list in WriteStreamed, so their order and that list's order must stay
// the same. Being unscoped, they convert to an index without a cast.
enum Format { NoFormat, TwoDecimals, RightAligned };

struct CellCase {
  Kind kind;
  int row;
  int column;
  Format format;
  // For a formula this is the cached result; text cells and blanks leave it 0.
  double number;
  const char* text;     // the text, or a formula's cached text
  const char* formula;  // without "="
};

// Numbers whose %.16G and shortest texts agree; texts with every character XML escapes.
const std::vector<CellCase> Cells = {
    {Kind::Number, 0, 0, TwoDecimals, 0.1, "", ""},
    {Kind::Number, 0, 1, NoFormat, -2.5, "", ""},
    {Kind::Number, 0, 25, NoFormat, 123456, "", ""},
    {Kind::Number, 0, 26, RightAligned, 0.0015, "", ""},
    {Kind::Text, 1, 0, RightAligned, 0, "a<b&c>d\"e'f", ""},
    {Kind::Text, 1, 1, NoFormat, 0, " leading space", ""},
    {Kind::Text, 1, 2, NoFormat, 0, "trailing tab\t", ""},
    {Kind::Text, 1, 3, NoFormat, 0, "two\nlines", ""},
    {Kind::Text, 1, 4, NoFormat, 0, "control \x01 and \r", ""},
    {Kind::Text, 1, 5, NoFormat, 0, "caf\xC3\xA9 \xE2\x98\xBA ]]>", ""},
    {Kind::Formula, 2, 51, TwoDecimals, 1.5, "", "A1+1<2"},
    {Kind::FormulaText, 2, 52, NoFormat, 0, "xy<&", "\"x\"&\"y\""},
    {Kind::FormulaText, 3, 0, NoFormat, 0, "#N/A", "NA()"},
    {Kind::FormulaText, 3, 1, RightAligned, 0, "", "\"\""},
    {Kind::ArrayFormula, 3, 2, TwoDecimals, 2.5, "", "SUM((A1:A3<2)*1)"},
    {Kind::Blank, 4, 700 % 256, TwoDecimals, 0, "", ""},
    {Kind::Blank, 5, 1, NoFormat, 0, "", ""},
    {Kind::Number, 2047, 255, NoFormat, 1048576, "", ""},
};

// Creates the same two formats in the same order for either workbook, since their numbering ends
// up in xl/styles.xml, which is compared too. The workbook owns them and workbook_close frees
// them, so the pointers must not be used after that.
struct Formats {
  lxw_format* twoDecimals = nullptr;
  lxw_format* right = nullptr;

  explicit Formats(lxw_workbook* workbook) {
    twoDecimals = workbook_add_format(workbook);
    format_set_num_format(twoDecimals, "0.00");
    right = workbook_add_format(workbook);
    format_set_align(right, LXW_ALIGN_RIGHT);
  }
  lxw_format* Of(Format f) const {
    // A null format is how libxlsxwriter is told that a cell has none.
    return f == TwoDecimals ? twoDecimals : f == RightAligned ? right : nullptr;
  }
};

// Shared by both ways, so that everything around the cells, from the column widths to the escaped
// & in the name, is equal before a cell is written.
lxw_worksheet* StartSheet(lxw_workbook* workbook) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "S&1");
  worksheet_set_column(sheet, 0, 3, 12, nullptr);
  return sheet;
}

lxw_workbook* NewWorkbook(const std::string& path) {
  lxw_workbook_options options{};
  // In this mode libxlsxwriter puts texts into the sheet itself instead of a shared table, which
  // makes its part comparable with a streamed one. It also requires the cells row by row, so the
  // table must stay sorted by row.
  options.constant_memory = LXW_TRUE;
  return workbook_new_opt(path.c_str(), &options);
}

void WriteWithLibxlsxwriter(const std::string& path) {
  lxw_workbook* workbook = NewWorkbook(path);
  lxw_worksheet* sheet = StartSheet(workbook);
  Formats formats(workbook);
  for (const CellCase& c : Cells) {
    lxw_format* format = formats.Of(c.format);
    // The library wants the leading equals sign; the streaming writer takes the formula without
    // it.
    std::string formula = std::string("=") + c.formula;
    switch (c.kind) {
      case Kind::Number: worksheet_write_number(sheet, c.row, c.column, c.number, format); break;
      case Kind::Text: worksheet_write_string(sheet, c.row, c.column, c.text, format); break;
      case Kind::Formula:
        worksheet_write_formula_num(sheet, c.row, c.column, formula.c_str(), format, c.number);
        break;
      case Kind::ArrayFormula:
        // The cell is given as both corners, because the array formula fills just that one.
        worksheet_write_array_formula_num(sheet, c.row, c.column, c.row, c.column, formula.c_str(),
                                          format, c.number);
        break;
      case Kind::FormulaText:
        worksheet_write_formula_str(sheet, c.row, c.column, formula.c_str(), format, c.text);
        break;
      // libxlsxwriter drops a blank without a format. The table has one in row 5, so the streaming
      // writer must drop it as well for the parts to match.
      case Kind::Blank: worksheet_write_blank(sheet, c.row, c.column, format); break;
    }
  }
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

// Must make the same choice for each kind as the library's switch above; a new kind needs a case
// in both.
void StreamCells(SheetXmlWriter& writer, const std::vector<int>& styles) {
  for (const CellCase& c : Cells) {
    int style = styles[c.format];
    switch (c.kind) {
      case Kind::Number: writer.Number(c.row, c.column, style, c.number); break;
      case Kind::Text: writer.Text(c.row, c.column, style, c.text); break;
      case Kind::Formula: writer.Formula(c.row, c.column, style, c.formula, c.number); break;
      case Kind::ArrayFormula:
        writer.ArrayFormula(c.row, c.column, style, c.formula, c.number);
        break;
      case Kind::FormulaText: writer.FormulaText(c.row, c.column, style, c.formula, c.text); break;
      case Kind::Blank: writer.Blank(c.row, c.column, style); break;
    }
  }
}

// The frame without cells, then the package joined with the cells streamed into it.
void WriteStreamed(const std::string& framePath, const std::string& path) {
  lxw_workbook* workbook = NewWorkbook(framePath);
  StartSheet(workbook);
  Formats formats(workbook);
  // Asking for an index also registers the format, without which a frame that has no cells would
  // not list it among its styles. The braces evaluate left to right, giving 1 and 2, the order in
  // which the library meets them in the table. It has to happen before the close, which frees the
  // formats.
  std::vector<int> styles = {0, lxw_format_get_xf_index(formats.twoDecimals),
                             lxw_format_get_xf_index(formats.right)};
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  // The callback gets the frame's own sheet XML and writes the finished part to the sink. It
  // refers to the local styles, which is sound as JoinPackage runs it before this function
  // returns.
  StreamedPart part{WorksheetPartName(1), [&](const std::string& framePart, ByteSink& out) {
                      // The block must be the one libxlsxwriter works out itself: from A1 to the
                      // last cell, row 2047 and column 255, which is IV2048.
                      return WriteSheetPart(framePart, "A1:IV2048", out,
                                            [&](SheetXmlWriter& w) { StreamCells(w, styles); });
                    }};
  ASSERT_EQ(JoinPackage(framePath, path, {part}), "");
}

std::string Part(const std::string& path, const std::string& name) {
  std::string content;
  // An expectation, since a function returning a value cannot assert; after a failure the caller
  // goes on with whatever was read.
  EXPECT_TRUE(ReadPackagePart(path, name, content)) << name << " of " << path;
  return content;
}

TEST(StreamedSheet, WritesTheCellsAsLibxlsxwriterDoes) {
  std::string dir = ScratchDirectory("streamed_sheet");
  WriteWithLibxlsxwriter(dir + "/library.xlsx");
  WriteStreamed(dir + "/frame.xlsx", dir + "/streamed.xlsx");
  std::string sheet = Part(dir + "/library.xlsx", WorksheetPartName(1));
  // Proves that the library's part really holds the last cell, so that the comparison below cannot
  // pass on two empty texts.
  ASSERT_NE(sheet.find("<c r=\"IV2048\"><v>1048576</v></c>"), std::string::npos) << sheet;
  EXPECT_EQ(Part(dir + "/streamed.xlsx", WorksheetPartName(1)), sheet);
  // These parts come from the frame and show that the join carries them over, and that the styles
  // were numbered alike.
  for (const char* name : {"xl/styles.xml", "xl/workbook.xml", "[Content_Types].xml"}) {
    EXPECT_EQ(Part(dir + "/streamed.xlsx", name), Part(dir + "/library.xlsx", name)) << name;
  }
}

// A package that cannot be joined says why: the caller then removes what was written.
TEST(StreamedSheet, AFailedJoinSaysWhy) {
  std::string dir = ScratchDirectory("streamed_sheet_failures");
  std::string frame = dir + "/frame.xlsx";
  lxw_workbook* workbook = NewWorkbook(frame);
  StartSheet(workbook);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  auto cells = [](const std::string& framePart, ByteSink& out) {
    return WriteSheetPart(framePart, "", out, [](SheetXmlWriter& w) { w.Number(0, 0, 0, 1); });
  };
  // Refuses without writing a byte, to tell a failing part from a failing package.
  auto refused = [](const std::string&, ByteSink&) { return false; };
  struct Case {
    std::string frame, out;
    StreamedPart part;
    std::string error;
  };
  // Each case spoils one thing: the frame's path, the part's number in a one-sheet frame, the
  // callback, or the directory of the output.
  const std::vector<Case> cases = {
      {dir + "/none.xlsx",
       dir + "/a.xlsx",
       {WorksheetPartName(1), cells},
       "its frame cannot be read back"},
      {frame,
       dir + "/b.xlsx",
       {WorksheetPartName(2), cells},
       "a sheet part is missing from its frame"},
      {frame,
       dir + "/c.xlsx",
       {WorksheetPartName(1), refused},
       "its part xl/worksheets/sheet1.xml cannot be written"},
      {frame,
       dir + "/missing/d.xlsx",
       {WorksheetPartName(1), cells},
       "its package cannot be started"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPackage(c.frame, c.out, {c.part}), c.error) << c.out;
  // A full disk: the bytes go nowhere.
  EXPECT_NE(JoinPackage(frame, "/dev/full", {{WorksheetPartName(1), cells}}), "");
}

TEST(StreamedSheet, AFrameWithoutEmptyCellsIsRefused) {
  StringSink out;
  int calls = 0;
  // The frame's sheetData already holds a row, which leaves no empty element to put the cells in.
  EXPECT_FALSE(WriteSheetPart("<worksheet><sheetData><row/></sheetData></worksheet>", "", out,
                              [&](SheetXmlWriter&) { ++calls; }));
  // The refusal has to come before the cells are asked for.
  EXPECT_EQ(calls, 0);
}

TEST(StreamedSheet, TheDimensionIsTheCellsBlock) {
  StringSink out;
  // The given block replaces A1 as it stands, though only B2 is written. Row 1, column 1 counts
  // from 0, style 0 leaves no attribute on the cell, and the element after the cells passes
  // through unchanged.
  ASSERT_TRUE(WriteSheetPart("<worksheet><dimension ref=\"A1\"/><sheetData/><x/></worksheet>",
                             "B2:C3", out, [](SheetXmlWriter& w) { w.Number(1, 1, 0, 4); }));
  EXPECT_EQ(out.text,
            "<worksheet><dimension ref=\"B2:C3\"/><sheetData><row r=\"2\"><c r=\"B2\"><v>4</v>"
            "</c></row></sheetData><x/></worksheet>");
}

}  // namespace
