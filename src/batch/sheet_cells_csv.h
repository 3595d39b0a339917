// The cells of a file of several sheets as CSV, each named with its sheet ("A:B2"), with
// the values the workbook holds.
#pragma once

#include <ostream>
#include <string>

#include "workbook/worksheet_records.h"

namespace batch {

// "A:B2": the cell's sheet letter, its column and row.
std::string SheetCellName(int sheet, int column, int row);

// A header line "cell,kind,value", then one line per cell, sheet by sheet and row by row;
// an address held twice gives its later record. A formula shows its stored value (a text
// result as a label), ERR and NA cells are numbers whose value is nan, as for WKS files.
void WriteSheetCellsCsv(std::ostream& out, const WorksheetRecords& records);

}  // namespace batch
