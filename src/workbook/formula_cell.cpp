// The one place where a FORMULA record's cell goes into the sheet, and error values.
#include "workbook/formula_cell.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t NotAvailableBits = 0xFFF0000000000000ULL;  // sign 1, exponent 7FFh, fraction 0

bool IsNotAvailable(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits == NotAvailableBits;
}

}  // namespace

void WriteErrorCell(SheetXmlWriter& sheet, int row, int column, int style, double value,
                    const std::string* formula) {
  bool notAvailable = IsNotAvailable(value);
  std::string text = formula != nullptr ? *formula : notAvailable ? "NA()" : "#VALUE!";
  sheet.FormulaText(row, column, style, text, notAvailable ? "#N/A" : "#VALUE!");
}

std::string KeptFormulaComment(const std::string& reason) {
  return "Kept as the worksheet's value: " + reason + ".";
}

namespace {

void WriteStoredValue(SheetXmlWriter& sheet, int style, const FormulaRecordCell& cell) {
  if (cell.StringResult != nullptr) {
    sheet.Text(cell.Row, cell.Column, style, *cell.StringResult);
  } else if (std::isfinite(cell.StoredValue)) {
    sheet.Number(cell.Row, cell.Column, style, cell.StoredValue);
  } else {
    WriteErrorCell(sheet, cell.Row, cell.Column, style, cell.StoredValue);
  }
}

}  // namespace

bool WriteFormulaCell(SheetXmlWriter& sheet, int style, const FormulaRecordCell& cell) {
  if (cell.Formula == nullptr) {
    WriteStoredValue(sheet, style, cell);
    return true;
  }
  if (cell.StringResult != nullptr) {
    sheet.FormulaText(cell.Row, cell.Column, style, *cell.Formula, *cell.StringResult);
  } else if (std::isfinite(cell.StoredValue)) {
    sheet.Formula(cell.Row, cell.Column, style, *cell.Formula, cell.StoredValue);
  } else {
    WriteErrorCell(sheet, cell.Row, cell.Column, style, cell.StoredValue, cell.Formula);
  }
  return false;
}
