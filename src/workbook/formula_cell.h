// The one place where a FORMULA record's cell goes into the sheet, and error values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/sheet_xml_writer.h"

// A FORMULA record as the record walk read it.
struct FormulaRecordCell {
  double StoredValue = 0;                      // the record's last computed value
  const std::vector<uint8_t>* Code = nullptr;  // its formula code bytes
  int Row = 0;
  int Column = 0;
  const std::string* StringResult = nullptr;  // the following STRING record's text (UTF-8)
  const std::string* Formula = nullptr;  // today's formula without "=", or none: the value stays
};

// Writes the cell at its row and column in style: its formula with the stored value as the
// cached value, or the stored value alone (its comment says why, in the sheet's frame). True
// when the cell holds the stored value only.
bool WriteFormulaCell(SheetXmlWriter& sheet, int style, const FormulaRecordCell& cell);

// A value that is not a finite number: the spreadsheet's NA as =NA(), every other one (ERR,
// infinities, NaNs) as =#VALUE!, each with that error as its cached value, never as a number.
// A formula given computes the error in their place.
void WriteErrorCell(SheetXmlWriter& sheet, int row, int column, int style, double value,
                    const std::string* formula = nullptr);

// The comment of a formula kept as its value.
std::string KeptFormulaComment(const std::string& reason);
