// The later releases' formula code into today's formulas: the renumbered operators, the
// operands of each record kind, references by sheet, 3-D ranges, and code that stays a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/release3_builder.h"
#include "workbook/formula_translator.h"

namespace {

// Assembles formula code byte by byte, translates it and compares the formula text, or the reason
// given when there is none. Operands come before their operator, so each table row chains them in
// that order, and Return() closes the code. Translate puts every case into one fixed cell of a
// three-sheet file, where the sheet letters A, B and C stand for indexes 0, 1 and 2 of these
// names. The names are chosen for their quoting: SALES stands bare, while a blank or a likeness to
// a column forces quotes.
const std::vector<std::string> Sheets = {"SALES", "Q1 COSTS", "C"};

// The formula stands in B:C10 (sheet "Q1 COSTS"); SALES!A1 holds a text.
FormulaTranslation Translate(const std::vector<uint8_t>& code,
                             FormulaLayout layout = FormulaLayout::Release3Extended) {
  // The input only borrows: Code points into the caller's vector and SheetNames at the constant
  // above. Both must outlive the TranslateFormula call, which a temporary passed as the argument
  // does.
  FormulaInput in;
  in.Code = code.data();
  in.Size = code.size();
  // Column and row count from 0, so 2 and 9 are C10. Sheet 1 is why B:A1 comes out without a
  // prefix while A:B2 becomes SALES!$B$2.
  in.Column = 2;
  in.Row = 9;
  in.Sheet = 1;
  in.Layout = layout;
  in.SheetNames = &Sheets;
  // Only this one cell counts as text. Arithmetic on it is wrapped, as in N(SALES!$A$1)+1, while
  // joining with & leaves it bare, and SALES!B2 is never wrapped.
  in.SheetHoldsText = [](int sheet, int column, int row) {
    return sheet == 0 && column == 0 && row == 0;
  };
  return TranslateFormula(in);
}

using Code = Release3Code;

// One row of either table. The member Code hides the alias only inside this struct; in the tests
// Code() still starts a builder.
struct Case {
  const char* Name;
  std::vector<uint8_t> Code;
  std::string Expected;  // the formula, or the reason it stays a value
  // Stands last and has a default, so that only the rows with eight-byte or four-byte packed
  // constants need to name the other layout.
  FormulaLayout Layout = FormulaLayout::Release3Extended;
};

// In a cell's flags 0x01 frees the column and 0x02 the row from its dollar sign, so 0x02 gives
// $A1. A range keeps three bits for each corner, the first corner lowest: 0x38 frees only the
// second and gives $A$1:B3. Small constants with bit 0 clear hold twice their value, so Small(6)
// is 3. With bit 0 set, bits 1 to 3 pick a scale: 0x0035 is 3 at scale 2, or 0.15. The packed
// 12345 with 0x10 and exponent 2 is divided by 100.
TEST(Release3Formula, OperandsOperatorsAndReferences) {
  const std::vector<Case> cases = {
      {"own sheet, relative", Code().Cell("B:A1", 0x03).Return(), "A1"},
      {"own sheet, absolute", Code().Cell("B:A1").Return(), "$A$1"},
      {"row relative only", Code().Cell("B:A1", 0x02).Return(), "$A1"},
      {"another sheet", Code().Cell("A:B2").Return(), "SALES!$B$2"},
      {"a quoted sheet", Code().Cell("B:A1").Cell("C:A1").Op(0x0F).Return(),
       "$A$1+'C'!$A$1"},  // C alone would read as a column
      {"a range", Code().Range("B:A1", "B:B3", 0x3F).List(0x50, 1).Return(), "SUM(A1:B3)"},
      {"second corner flags", Code().Range("B:A1", "B:B3", 0x38).List(0x50, 1).Return(),
       "SUM($A$1:B3)"},
      {"3-D range", Code().Range("A:A1", "C:B2").List(0x50, 1).Return(),
       "SUM(SALES:'C'!$A$1:$B$2)"},
      {"3-D range corners reversed", Code().Range("C:B2", "A:A1").List(0x50, 1).Return(),
       "SUM(SALES:'C'!$A$1:$B$2)"},
      {"extended constant", Code().Extended(0.1).Extended(2).Op(0x11).Return(), "0.1*2"},
      {"small packed", Code().Small(0x0031 | 2 << 1).Return(), "0.15"},
      {"double constant", Code().Double(-2.5).Return(), "-2.5", FormulaLayout::Release3Double},
      {"four-byte packed", Code().Packed(12345u << 6 | 0x10 | 2).Return(), "123.45",
       FormulaLayout::Release3Double},
      {"every comparison",
       Code().Small(2).Small(4).Op(0x14).Small(2).Small(4).Op(0x15).Op(0x1A).Return(),
       "IF(AND(1=2,1<>2),1,0)"},
      {"join and LMBCS text", Code().Text("Caf\x82").Cell("A:A1").Op(0x1E).Return(),
       "\"Caf\u00e9\"&SALES!$A$1"},
      {"a text cell counts as 0", Code().Cell("A:A1").Small(2).Op(0x0F).Return(),
       "N(SALES!$A$1)+1"},
      {"sign, power, parentheses", Code().Small(4).Op(0x0E).Small(4).Op(0x13).Op(0x04).Return(),
       "(-2^2)"},
      {"unary plus", Code().Small(6).Op(0x1D).Return(), "3"},
      {"@NOW", Code().Op(0x37).Return(), "NOW()"},
      {"@TODAY", Code().Op(0x83).Return(), "TODAY()"},
      {"@SUMPRODUCT", Code().Range("B:A1", "B:A3").Range("B:B1", "B:B3").List(0x7D, 2).Return(),
       "SUMPRODUCT($A$1:$A$3,$B$1:$B$3)"},
      {"@PUREAVG across sheets", Code().Range("A:A1", "C:A3").List(0x99, 1).Return(),
       "AVERAGE(SALES:'C'!$A$1:$A$3)"},
      {"@VARS", Code().Range("B:A1", "B:A3").List(0x87, 1).Return(), "VARA($A$1:$A$3)"},
      {"a function by name, its prefix dropped",
       Code().Small(6).ByName(1, "@<<@123>>sign(").Return(), "SIGN(3)"},
      {"@TRUNC by name", Code().Cell("A:B2").Small(2).ByName(2, "\x18\x01TRUNC(").Return(),
       "TRUNC(SALES!$B$2,1)"},
  };
  // Expectations rather than assertions, so one broken case does not hide those after it.
  for (const Case& c : cases) {
    FormulaTranslation t = Translate(c.Code, c.Layout);
    // Checked apart from the text, since a failed translation then reports its reason and not just
    // a text that differs.
    EXPECT_TRUE(t.Translated) << c.Name << ": " << t.Reason;
    EXPECT_EQ(t.Text, c.Expected) << c.Name;
  }
}

// Here Expected is the reason. With three sheet names the valid indexes are 0 to 2, so 3 is the
// first one refused. The cut cases leave out Return() and stop within an operand: the packed
// constant, for one, has three of its four bytes. The reason tells which kind of operand was cut.
TEST(Release3Formula, CodeThatStaysAValue) {
  const std::vector<Case> cases = {
      {"a sheet beyond the file's", Code().Cell(Release3Cell(3, 0, 0)).Return(),
       "the formula refers to a sheet the file does not hold"},
      {"a 3-D range to a missing sheet",
       Code().Range("A:A1", Release3Cell(7, 0, 0)).List(0x50, 1).Return(),
       "the formula refers to a sheet the file does not hold"},
      {"a 3-D range where one sheet is asked",
       Code().Small(2).Range("A:A1", "C:A1").Small(0).Op(0x55).Return(),
       "the formula uses a range across sheets where today's take none"},
      {"a named range", Code().Op(0x08).Text("TOTAL").Return(),
       "the formula refers to a named range"},
      {"an error reference", Code().Op(0x0A).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Return(),
       "the formula holds a reference or constant in error"},
      {"a function by name of no equal", Code().Small(2).ByName(1, "@<<@>>X(").Return(),
       "@X is called by its name and has no equal here"},
      {"a function by name of another count", Code().Small(2).Small(2).ByName(2, "SIGN(").Return(),
       "@SIGN is called by its name and has no equal here"},
      {"a function name past the code's end", Code().Byte(0x7A).Byte(1).Byte(40).Byte(0),
       "the formula code ends inside a function"},
      {"a cut reference", Code().Byte(0x01).Byte(0).Byte(0),
       "the formula code ends inside a reference"},
      {"a cut flag byte", Code().Byte(0x02), "the formula code ends inside a reference"},
      {"a cut extended constant", Code().Byte(0x00).Byte(1).Byte(2),
       "the formula code ends inside a number"},
      {"a cut packed constant", Code().Byte(0x05).Byte(1).Byte(2).Byte(3),
       "the formula code ends inside a number", FormulaLayout::Release3Double},
      {"a cut text", Code().Byte(0x06).Byte('a'), "the formula code ends inside a text"},
      {"a control character in a text", Code().Text("a\tb").Return(),
       "a text of the formula holds a control character"},
      {"a control character of the control group", Code().Text("a\x0F\x21").Return(),
       "a text of the formula holds a control character"},
      // The database functions' criteria are read on a one-sheet file's cells only.
      {"@DSUM with its count",
       Code().Range("B:A1", "B:B5").Small(0).Range("B:D1", "B:D2").List(0x5B, 3).Return(),
       "the database function's criteria cannot be read"},
      {"@DSUM of another count", Code().Small(0).Small(0).List(0x5B, 2).Return(),
       "@DSUM is given 2 arguments"},
      {"@INFO", Code().Text("numfile").Op(0x7C).Return(),
       "@INFO has no equal in today's spreadsheets"},
      {"@DGET", Code().Small(2).Small(2).List(0x7F, 2).Return(),
       "@DGET has no equal in today's spreadsheets"},
      {"an opcode above the table", Code().Op(0xB5).Return(),
       "the formula code holds an unknown opcode B5h"},
  };
  for (const Case& c : cases) {
    FormulaTranslation t = Translate(c.Code, c.Layout);
    // When code is translated against expectation, the message shows the formula that came out of
    // it.
    EXPECT_FALSE(t.Translated) << c.Name << ": " << t.Text;
    EXPECT_EQ(t.Reason, c.Expected) << c.Name;
  }
}

// The references name their sheets, for the cycle search across sheets.
TEST(Release3Formula, ReferencesKeepTheirSheets) {
  // The corners are given backwards on purpose: C:B2 comes first, yet the reference must run from
  // sheet 0 to sheet 2.
  FormulaTranslation t = Translate(Code().Range("C:B2", "A:A1").List(0x50, 1).Return());
  // An assertion, because the lines below index the first element.
  ASSERT_EQ(t.References.size(), 1u);
  EXPECT_EQ(t.References[0].FirstSheet, 0);
  EXPECT_EQ(t.References[0].LastSheet, 2);
  // Rows count from 0, so the 1 is row 2 of C:B2, the corner that was written first.
  EXPECT_EQ(t.References[0].LastRow, 1);
}

}  // namespace
