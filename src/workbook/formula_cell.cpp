// The one place where a FORMULA record's cell goes into the sheet, and error values; its
// comment goes into the sheet's frame.
#include "workbook/formula_cell.h"

#include <charconv>
#include <cmath>

#include "worksheet/error_values.h"

namespace {

// Puts a FORMULA record's cell into the sheet, either as a formula with its stored result cached
// or, when no formula text is given, as the stored result alone. WriteFormulaCell makes that
// choice; outside array formulas, a result that is not finite ends in WriteErrorCell on both
// paths. CommentFormulaCell works separately on the libxlsxwriter frame and reads the same Formula
// pointer, so the comment agrees with what was written.
lxw_row_t Row(int row) { return static_cast<lxw_row_t>(row); }
lxw_col_t Column(int column) { return static_cast<lxw_col_t>(column); }

}  // namespace

void WriteErrorCell(SheetXmlWriter& sheet, int row, int column, int style, double value,
                    const std::string* formula) {
  bool notAvailable = IsNotAvailableValue(value);
  std::string text = formula != nullptr ? *formula : notAvailable ? "NA()" : "#VALUE!";
  sheet.FormulaText(row, column, style, text, notAvailable ? "#N/A" : "#VALUE!");
}

namespace {

void WriteStoredValue(SheetXmlWriter& sheet, int style, const FormulaRecordCell& cell) {
  // The text result is tested first, so the number stored beside it is ignored.
  if (cell.StringResult != nullptr) {
    sheet.Text(cell.Row, cell.Column, style, *cell.StringResult);
  } else if (std::isfinite(cell.StoredValue)) {
    sheet.Number(cell.Row, cell.Column, style, cell.StoredValue);
  } else {
    WriteErrorCell(sheet, cell.Row, cell.Column, style, cell.StoredValue);
  }
}

// The stored value as the comment names it.
std::string StoredValueText(const FormulaRecordCell& cell) {
  if (cell.StringResult != nullptr) return "\"" + *cell.StringResult + "\"";
  // Caught before to_chars, which would put "inf" or "nan" into the comment.
  if (!std::isfinite(cell.StoredValue)) return IsNotAvailableValue(cell.StoredValue) ? "NA" : "ERR";
  char buf[32];
  // The shortest round-trip form of a double fits in 32 bytes; to_chars adds no terminator, so the
  // returned end bounds the string.
  auto end = std::to_chars(buf, buf + sizeof buf, cell.StoredValue).ptr;
  return std::string(buf, end);
}

}  // namespace

void CommentFormulaCell(lxw_worksheet* frame, const FormulaRecordCell& cell) {
  std::string comment;
  if (cell.Formula == nullptr && cell.KeptBecause != nullptr) {
    comment = "Kept as the worksheet's value: " + *cell.KeptBecause + ".";
    if (cell.Note != nullptr) comment = *cell.Note + "\n\n" + comment;
  } else if (cell.Formula != nullptr && cell.Live) {
    comment = "Computed anew from today's date or a new random number; the worksheet stored " +
              StoredValueText(cell) + ".";
  }
  if (!comment.empty()) {
    worksheet_write_comment(frame, Row(cell.Row), Column(cell.Column), comment.c_str());
  }
}

bool WriteFormulaCell(SheetXmlWriter& sheet, int style, const FormulaRecordCell& cell) {
  if (cell.Formula == nullptr) {
    WriteStoredValue(sheet, style, cell);
    return true;
  }
  // Tested before the error branch: an array formula with a stored NA or ERR stays an array
  // formula with 0 cached, where WriteErrorCell would write it through FormulaText.
  if (cell.Array) {
    // A database function's value is a number, or an error its formula computes again.
    double value = std::isfinite(cell.StoredValue) ? cell.StoredValue : 0;
    sheet.ArrayFormula(cell.Row, cell.Column, style, *cell.Formula, value);
  } else if (cell.StringResult != nullptr) {
    sheet.FormulaText(cell.Row, cell.Column, style, *cell.Formula, *cell.StringResult);
  } else if (std::isfinite(cell.StoredValue)) {
    sheet.Formula(cell.Row, cell.Column, style, *cell.Formula, cell.StoredValue);
  } else {
    WriteErrorCell(sheet, cell.Row, cell.Column, style, cell.StoredValue, cell.Formula);
  }
  // Also false for an error result, because its formula was written with it.
  return false;
}
