// A database function's criteria as a test of every record, for an array formula of today.
//
// Today's D-functions neither evaluate a formula criterion for each record nor count a label
// as 0, so the records are tested by array arithmetic instead: each criterion becomes a
// comparison of a whole column of records, a row of criteria their product, several rows
// their sum. Array formulas rather than SUMPRODUCT: one spreadsheet of today applies
// functions (ISNUMBER, IF, ABS...) to each cell only inside an array formula.
#include "workbook/formula_database.h"

#include <cctype>

#include "util/cp437.h"
#include "util/text_helpers.h"
#include "workbook/formula_constants.h"

namespace {

using Kind = FormulaSheetCell::Kind;

struct Matching {
  const DatabaseCall& Call;
  const FormulaInput& Sheet;
  DatabaseMatch Out;

  bool Fail(const std::string& why) {
    if (Out.Reason.empty()) Out.Reason = why;
    return false;
  }
};

FormulaSheetCell CellOf(const FormulaInput& sheet, int column, int row) {
  return sheet.CellAt ? sheet.CellAt(column, row) : FormulaSheetCell{};
}

std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

// The records' cells of one column of the input range.
std::string RecordColumn(const DatabaseCall& call, int column) {
  return CellName(call.Input.FirstRow + 1, column, true, true) + ":" +
         CellName(call.Input.LastRow, column, true, true);
}

int Records(const DatabaseCall& call) { return call.Input.LastRow - call.Input.FirstRow; }

// The input column whose field name is the label above a criterion, or -1.
int FieldColumn(const Matching& m, int criteriaColumn) {
  FormulaSheetCell name = CellOf(m.Sheet, criteriaColumn, m.Call.Criteria.FirstRow);
  if (name.What != Kind::Label) return -1;
  for (int column = m.Call.Input.FirstColumn; column <= m.Call.Input.LastColumn; ++column) {
    FormulaSheetCell field = CellOf(m.Sheet, column, m.Call.Input.FirstRow);
    if (field.What == Kind::Label && Folded(field.Label) == Folded(name.Label)) return column;
  }
  return -1;
}

// A label with ? (any one character), * (the rest of the label, only at the end) or a first
// ~ (any label but those): the field's label, cell by cell, as the pattern says.
bool LabelPattern(Matching& m, const std::string& label, const std::string& field,
                  const std::string& where, std::string& test) {
  bool except = label[0] == '~';
  std::string pattern = except ? label.substr(1) : label;
  std::size_t star = pattern.find('*');
  if (pattern.empty() || (star != std::string::npos && star + 1 != pattern.size())) {
    return m.Fail("the criterion in " + where + " is a label pattern of another kind");
  }
  bool rest = star != std::string::npos;
  if (rest) pattern.pop_back();
  // A byte of the label is one character today.
  std::string match =
      "(LEN(" + field + ")" + (rest ? ">=" : "=") + std::to_string(pattern.size()) + ")";
  for (std::size_t at = 0; at < pattern.size();) {
    std::size_t end = pattern.find('?', at);
    if (end == std::string::npos) end = pattern.size();
    if (end > at) {
      match += "*(MID(" + field + "," + std::to_string(at + 1) + "," + std::to_string(end - at) +
               ")=" + Quoted(Cp437ToUtf8(pattern.substr(at, end - at))) + ")";
    }
    at = end + 1;
  }
  test = "(ISTEXT(" + field + ")*" + (except ? "(1-" + match + ")" : match) + ")";
  return true;
}

// A number or a label: the field of the record holds the same.
bool ValueCriterion(Matching& m, const FormulaSheetCell& cell, int column, int row,
                    std::string& test) {
  std::string where = CellName(row, column);
  int field = FieldColumn(m, column);
  if (field < 0) {
    return m.Fail("the criterion in " + where + " stands under no field name of the input range");
  }
  if (cell.What == Kind::Number) {
    test = "(" + RecordColumn(m.Call, field) + "=" + NumberText(cell.Number) + ")";
    return true;
  }
  if (cell.Label.empty()) return m.Fail("the criterion in " + where + " is an empty label");
  // Today's comparison of texts ignores case, as the worksheet's matching does.
  std::string records = RecordColumn(m.Call, field);
  if (cell.Label.find_first_of("*?") != std::string::npos || cell.Label[0] == '~') {
    return LabelPattern(m, cell.Label, records, where, test);
  }
  test = "(" + records + "=" + Quoted(Cp437ToUtf8(cell.Label)) + ")";
  return true;
}

// A formula: true for each record where it is not 0.
bool FormulaCriterion(Matching& m, const FormulaSheetCell& cell, int column, int row,
                      std::string& test) {
  std::string where = CellName(row, column);
  if (cell.TextResult) return m.Fail("the criterion in " + where + " gives a text");
  FormulaInput in;
  in.Code = cell.Code;
  in.Size = cell.Size;
  in.Column = column;
  in.Row = row;
  in.SheetRows = m.Sheet.SheetRows;
  in.Release2 = m.Sheet.Release2;
  in.HoldsText = m.Sheet.HoldsText;
  in.RecordRows = Records(m.Call);
  in.DepthAround = m.Call.DepthAround;
  FormulaTranslation t = TranslateFormula(in);
  if (!t.Translated) {
    return m.Fail("the criterion in " + where + " cannot be tested for every record (" + t.Reason +
                  ")");
  }
  m.Out.References.insert(m.Out.References.end(), t.References.begin(), t.References.end());
  m.Out.Live = m.Out.Live || t.Live;
  test = "(" + t.Text + "<>0)";
  return true;
}

// A row of criteria: the product of its tests; empty when every record passes.
bool RowTest(Matching& m, int row, std::string& product) {
  product.clear();
  for (int column = m.Call.Criteria.FirstColumn; column <= m.Call.Criteria.LastColumn; ++column) {
    FormulaSheetCell cell = CellOf(m.Sheet, column, row);
    std::string test;
    switch (cell.What) {
      case Kind::Absent:
      case Kind::Blank: continue;
      case Kind::Number:
      case Kind::Label:
        if (!ValueCriterion(m, cell, column, row, test)) return false;
        break;
      case Kind::Formula:
        if (!FormulaCriterion(m, cell, column, row, test)) return false;
        break;
    }
    product += (product.empty() ? "" : "*") + test;
    if (product.size() > MaxFormulaBytes) return m.Fail(FormulaTooLong);
  }
  return true;
}

// Whether each record matches: any row of criteria holds for it. Empty: every record.
bool MatchTest(Matching& m, std::string& match) {
  std::string sum;
  int rows = 0;
  for (int row = m.Call.Criteria.FirstRow + 1; row <= m.Call.Criteria.LastRow; ++row) {
    std::string product;
    if (!RowTest(m, row, product)) return false;
    if (product.empty()) {
      match.clear();
      return true;
    }
    sum += (sum.empty() ? "" : "+") + product;
    if (sum.size() > MaxFormulaBytes) return m.Fail(FormulaTooLong);
    ++rows;
  }
  match = rows > 1 ? "(" + sum + ">0)" : sum;
  return true;
}

bool CheckShape(Matching& m) {
  const DatabaseCall& c = m.Call;
  if (!m.Sheet.CellAt) return m.Fail("the database function's criteria cannot be read");
  if (Records(c) < 1) return m.Fail("the database function's input range holds no record");
  if (c.Criteria.LastRow <= c.Criteria.FirstRow) {
    return m.Fail("the database function's criteria range holds no row of criteria");
  }
  if (c.Field < 0 || c.Field > c.Input.LastColumn - c.Input.FirstColumn) {
    return m.Fail("the database function's field lies outside its input range");
  }
  return true;
}

}  // namespace

DatabaseMatch MatchedValues(const DatabaseCall& call, const FormulaInput& sheet) {
  Matching m{call, sheet, {}};
  std::string match;
  if (!CheckShape(m) || !MatchTest(m, match)) return std::move(m.Out);
  std::string field = RecordColumn(call, call.Input.FirstColumn + call.Field);
  std::string counted = "(1-ISBLANK(" + field + "))";
  std::string value = "IF(ISNUMBER(" + field + ")," + field + ",0)";
  m.Out.Text = "IF(" + (match.empty() ? counted : match + "*" + counted) + "," + value + ")";
  m.Out.Translated = true;
  return std::move(m.Out);
}
