// The one place where a FORMULA record's cell goes into the workbook, and error values.
#include "workbook/formula_cell.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t NotAvailableBits = 0xFFF0000000000000ULL;  // sign 1, exponent 7FFh, fraction 0

bool IsNotAvailable(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == NotAvailableBits;
}

lxw_row_t Row(int row) { return static_cast<lxw_row_t>(row); }
lxw_col_t Column(int column) { return static_cast<lxw_col_t>(column); }

}  // namespace

void WriteErrorCell(lxw_worksheet* sheet, int row, int column, lxw_format* format, double value,
                    const std::string* formula) {
  bool notAvailable = IsNotAvailable(value);
  std::string text = formula != nullptr ? "=" + *formula : notAvailable ? "=NA()" : "=#VALUE!";
  worksheet_write_formula_str(sheet, Row(row), Column(column), text.c_str(), format,
                              notAvailable ? "#N/A" : "#VALUE!");
}

namespace {

void WriteStoredValue(lxw_worksheet* sheet, lxw_format* format, const FormulaRecordCell& cell) {
  if (cell.StringResult != nullptr) {
    worksheet_write_string(sheet, Row(cell.Row), Column(cell.Column), cell.StringResult->c_str(),
                           format);
  } else if (std::isfinite(cell.StoredValue)) {
    worksheet_write_number(sheet, Row(cell.Row), Column(cell.Column), cell.StoredValue, format);
  } else {
    WriteErrorCell(sheet, cell.Row, cell.Column, format, cell.StoredValue);
  }
  if (cell.KeptBecause != nullptr) {
    std::string comment = "Kept as the worksheet's value: " + *cell.KeptBecause + ".";
    if (cell.Note != nullptr) comment = *cell.Note + "\n\n" + comment;
    worksheet_write_comment(sheet, Row(cell.Row), Column(cell.Column), comment.c_str());
  }
}

// The stored value as the comment names it.
std::string StoredValueText(const FormulaRecordCell& cell) {
  if (cell.StringResult != nullptr) return "\"" + *cell.StringResult + "\"";
  if (!std::isfinite(cell.StoredValue)) return IsNotAvailable(cell.StoredValue) ? "NA" : "ERR";
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, cell.StoredValue).ptr;
  return std::string(buf, end);
}

void NoteStoredValue(lxw_worksheet* sheet, const FormulaRecordCell& cell) {
  std::string comment =
      "Computed anew from today's date or a new random number; the "
      "worksheet stored " +
      StoredValueText(cell) + ".";
  worksheet_write_comment(sheet, Row(cell.Row), Column(cell.Column), comment.c_str());
}

}  // namespace

bool WriteFormulaCell(lxw_worksheet* sheet, lxw_format* format, const FormulaRecordCell& cell) {
  if (cell.Formula == nullptr) {
    WriteStoredValue(sheet, format, cell);
    return true;
  }
  std::string text = "=" + *cell.Formula;
  if (cell.Live) NoteStoredValue(sheet, cell);
  if (cell.Array) {
    // A database function's value is a number, or an error its formula computes again.
    double value = std::isfinite(cell.StoredValue) ? cell.StoredValue : 0;
    worksheet_write_array_formula_num(sheet, Row(cell.Row), Column(cell.Column), Row(cell.Row),
                                      Column(cell.Column), text.c_str(), format, value);
  } else if (cell.StringResult != nullptr) {
    worksheet_write_formula_str(sheet, Row(cell.Row), Column(cell.Column), text.c_str(), format,
                                cell.StringResult->c_str());
  } else if (std::isfinite(cell.StoredValue)) {
    worksheet_write_formula_num(sheet, Row(cell.Row), Column(cell.Column), text.c_str(), format,
                                cell.StoredValue);
  } else {
    WriteErrorCell(sheet, cell.Row, cell.Column, format, cell.StoredValue, cell.Formula);
  }
  return false;
}
