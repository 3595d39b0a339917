// The one place where a FORMULA record's cell goes into the sheet, and error values; its
// comment goes into the sheet's frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/sheet_xml_writer.h"
#include "xlsxwriter.h"

// A FORMULA record as the record walk read it.
struct FormulaRecordCell {
  double StoredValue = 0;                      // the record's last computed value
  const std::vector<uint8_t>* Code = nullptr;  // its formula code bytes
  int Row = 0;
  int Column = 0;
  const std::string* StringResult = nullptr;  // the following STRING record's text (UTF-8)
  const std::string* Formula = nullptr;  // today's formula without "=", or none: the value stays
  const std::string* KeptBecause = nullptr;  // why the value stays, for the cell's comment
  bool Live = false;   // the formula draws on the clock or on chance: a comment keeps the value
  bool Array = false;  // an array formula (it compares whole ranges cell by cell)
  const std::string* Note = nullptr;  // the cell's own note (UTF-8), or none
};

// Writes the cell at its row and column in style: its formula with the stored value as the
// cached value, or the stored value alone. True when the cell holds the stored value only.
bool WriteFormulaCell(SheetXmlWriter& sheet, int style, const FormulaRecordCell& cell);

// The cell's comment in the sheet's frame, if it has one: why a value stays (after the
// cell's note; the note alone is left to the caller), or a live formula's stored value.
void CommentFormulaCell(lxw_worksheet* frame, const FormulaRecordCell& cell);

// A value that is not a finite number: the spreadsheet's NA as =NA(), every other one (ERR,
// infinities, NaNs) as =#VALUE!, each with that error as its cached value, never as a number.
// A formula given computes the error in their place.
void WriteErrorCell(SheetXmlWriter& sheet, int row, int column, int style, double value,
                    const std::string* formula = nullptr);
