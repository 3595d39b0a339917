// A worksheet that shows the worksheet program's value rules where today's spreadsheets
// differ: database criteria, labels of no text, cells the file does not hold, results that
// are errors or texts. Each formula's value is worked out by hand from those rules.
#include "support/rule_formulas.h"

#include <cmath>
#include <cstring>
#include <string>

#include "support/formula_code.h"

namespace {

constexpr uint8_t Dsum = 0x5B, Davg = 0x5C, Dcount = 0x5D, Dmin = 0x5E, Dmax = 0x5F, Dvar = 0x60,
                  Dstd = 0x61;
constexpr uint8_t NotAvailable = 0x1F, Error = 0x20, IsString = 0x45, Upper = 0x66, Cell = 0x6C,
                  If = 0x3B, Count = 0x52;

// @Dxxx(D1..F9, field, criteria): fields 0 ITEM, 1 QTY, 2 PRICE.
std::vector<uint8_t> Database(uint8_t function, int field, const char* first, const char* last) {
  return FormulaCode()
      .Range("D1", "F9")
      .Integer(static_cast<int16_t>(field))
      .Range(first, last)
      .Op(function)
      .Bytes();
}

}  // namespace

// The records: QTY holds a label in row 4 and a blank in row 6, PRICE a label in row 3 and
// a blank in row 8; ITEM names "nut" in three cases.
void AddRuleCells(WksBuilder& sheet) {
  sheet.Label("D1", "'ITEM").Label("E1", "'QTY").Label("F1", "'PRICE");
  sheet.Label("D2", "'nut").Number("E2", 10).Number("F2", 2.5);
  sheet.Label("D3", "'bolt").Number("E3", 25).Label("F3", "'n/a");
  sheet.Label("D4", "'gear").Label("E4", "'none").Number("F4", 40);
  sheet.Label("D5", "'NUT").Number("E5", 5).Number("F5", 3);
  sheet.Label("D6", "'cog").Number("F6", 12);
  sheet.Label("D7", "'washer").Number("E7", 60).Number("F7", 0.5);
  sheet.Label("D8", "'Nut").Number("E8", 30);
  sheet.Label("D9", "'pin").Number("E9", -4).Number("F9", 8);
  // H1:H2 a label; J1:J2 a formula; L1:M2 two formulas of one row; H4:H6 two rows of
  // labels; J4:J6 a number, or a formula; L4:L5 a formula against O1; N4:N5 no criterion;
  // H8:H9 a label no record holds.
  sheet.Label("H1", "'ITEM").Label("H2", "'nut");
  sheet.Label("J1", "'QTY")
      .Formula("J2", 1, FormulaCode("J2").Ref("E2").Integer(8).Op(op::Greater).Bytes());
  sheet.Label("L1", "'QTY").Label("M1", "'PRICE");
  sheet.Formula("L2", 1,
                FormulaCode("L2")
                    .Ref("E2")
                    .Integer(5)
                    .Op(op::GreaterOrEqual)
                    .Ref("E2")
                    .Integer(30)
                    .Op(op::LessOrEqual)
                    .Op(op::And)
                    .Bytes());
  sheet.Formula("M2", 1, FormulaCode("M2").Ref("F2").Integer(3).Op(op::Less).Bytes());
  sheet.Label("H4", "'ITEM").Label("H5", "'cog").Label("H6", "'pin");
  sheet.Label("J4", "'QTY").Number("J5", 60);
  sheet.Formula("J6", 0, FormulaCode("J6").Ref("E2").Integer(0).Op(op::Less).Bytes());
  sheet.Label("L4", "'PRICE")
      .Formula("L5", 0, FormulaCode("L5").Ref("F2").Absolute("O1").Op(op::Greater).Bytes());
  sheet.Number("O1", 10);
  sheet.Label("N4", "'ITEM");
  sheet.Label("H8", "'ITEM").Label("H9", "'zzz");
  // Label patterns: J8:J9 any one character, L8:L9 the first letter, N8:N9 every label but.
  sheet.Label("J8", "'ITEM").Label("J9", "'n?t");
  sheet.Label("L8", "'ITEM").Label("L9", "'?o*");
  sheet.Label("N8", "'ITEM").Label("N9", "'~nut");
  sheet.Label("B20", "'").Number("B21", 7);
}

std::vector<RuleFormula> RuleFormulas() {
  return {
      // ITEM "nut" in any case: rows 2, 5, 8.
      {"a label criterion matches in any case", Database(Dsum, 2, "H1", "H2"), 'n', 5.5},
      {"a blank field is not counted", Database(Dcount, 2, "H1", "H2"), 'n', 2},
      {"the average of the counted", Database(Davg, 2, "H1", "H2"), 'n', 2.75},
      {"the sum of another field", Database(Dsum, 1, "H1", "H2"), 'n', 45},
      // QTY > 8, a label as 0: rows 2, 3, 7, 8; their PRICEs 2.5, a label, 0.5, a blank.
      {"a formula criterion for each record", Database(Dsum, 2, "J1", "J2"), 'n', 3},
      {"a label in the field is counted", Database(Dcount, 2, "J1", "J2"), 'n', 3},
      {"and averaged as 0", Database(Davg, 2, "J1", "J2"), 'n', 1},
      {"and is the least, 0", Database(Dmin, 2, "J1", "J2"), 'n', 0},
      {"the greatest", Database(Dmax, 2, "J1", "J2"), 'n', 2.5},
      {"the population variance", Database(Dvar, 2, "J1", "J2"), 'n', 3.5 / 3},
      {"the population deviation", Database(Dstd, 2, "J1", "J2"), 'n', std::sqrt(3.5 / 3)},
      // 5 <= QTY <= 30 and PRICE < 3 (a label and a blank as 0): rows 2, 3, 8.
      {"#AND# and a second column", Database(Dsum, 1, "L1", "M2"), 'n', 65},
      {"labels counted by @DCOUNT", Database(Dcount, 0, "L1", "M2"), 'n', 3},
      // ITEM cog or pin: rows 6 and 9; row 6 has no QTY.
      {"rows of criteria are alternatives", Database(Dsum, 2, "H4", "H6"), 'n', 20},
      {"a blank is not the least", Database(Dmin, 1, "H4", "H6"), 'n', -4},
      {"nor the greatest", Database(Dmax, 1, "H4", "H6"), 'n', -4},
      {"nor counted", Database(Dcount, 1, "H4", "H6"), 'n', 1},
      // QTY 60: row 7.
      {"a number criterion", Database(Dsum, 2, "J4", "J5"), 'n', 0.5},
      // QTY 60, or QTY < 0: rows 7 and 9.
      {"a number or a formula", Database(Dsum, 2, "J4", "J6"), 'n', 8.5},
      // PRICE > O1 (10): rows 4 and 6, whose QTYs are a label and a blank.
      {"an absolute cell stays", Database(Dcount, 1, "L4", "L5"), 'n', 1},
      {"a label's QTY averages 0", Database(Davg, 1, "L4", "L5"), 'n', 0},
      {"no criterion: every record", Database(Dcount, 2, "N4", "N5"), 'n', 7},
      {"and the sum of all", Database(Dsum, 2, "N4", "N5"), 'n', 66},
      {"no record matches: no average", Database(Davg, 2, "H8", "H9"), 'e'},
      // n?t: nut, NUT and Nut; ?o*: bolt and cog; ~nut: bolt, gear, cog, washer, pin.
      {"? matches any one character", Database(Dsum, 1, "J8", "J9"), 'n', 45},
      {"* matches the rest", Database(Dsum, 2, "L8", "L9"), 'n', 12},
      {"~ matches every other label", Database(Dsum, 1, "N8", "N9"), 'n', 81},
      {"and counts their fields", Database(Dcount, 1, "N8", "N9"), 'n', 4},
      {"a label of no text counts as 0",
       FormulaCode()
           .Absolute("B20")
           .Integer(0)
           .Op(op::Greater)
           .Integer(1)
           .Absolute("B20")
           .Op(op::Add)
           .Integer(0)
           .Op(If)
           .Bytes(),
       'n', 0},
      {"a label of no text is counted", FormulaCode().Range("B20", "B21").List(Count, 1).Bytes(),
       'n', 2},
      {"a label of no text is a text", FormulaCode().Absolute("B20").Op(IsString).Bytes(), 'n', 1},
      {"the contents of a cell the file lacks are 0",
       FormulaCode().Text("contents").Range("B22", "B22").Op(Cell).Bytes(), 'n', 0},
      {"the contents of a number",
       FormulaCode().Text("contents").Range("B21", "B21").Op(Cell).Bytes(), 'n', 7},
      {"@NA is NA", FormulaCode().Op(NotAvailable).Bytes(), 'e', 0, "#N/A"},
      {"@ERR is an error", FormulaCode().Op(Error).Bytes(), 'e'},
      {"a division by 0 is an error", FormulaCode().Integer(1).Integer(0).Op(op::Divide).Bytes(),
       'e'},
      {"NA passes through arithmetic",
       FormulaCode().Op(NotAvailable).Integer(1).Op(op::Add).Bytes(), 'e', 0, "#N/A"},
      {"a text result", FormulaCode().Text("abc").Op(Upper).Bytes(), 's', 0, "ABC"},
      {"a text chosen by @IF", FormulaCode().Integer(1).Text("yes").Text("no").Op(If).Bytes(), 's',
       0, "yes"},
  };
}

double RuleStoredValue(const RuleFormula& formula, double stale) {
  if (formula.Kind == 's') return FormulaTextValue();
  if (formula.Kind != 'e') return stale;
  bool notAvailable = formula.Text != nullptr && std::strcmp(formula.Text, "#N/A") == 0;
  return DoubleOfBits(notAvailable ? 0xFFF0000000000000ULL : 0x7FF0000000000000ULL);
}
