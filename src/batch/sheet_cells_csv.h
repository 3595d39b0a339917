// The cells of a file of several sheets as CSV, each named with its sheet ("A:B2"), with
// the values the workbook holds.
#pragma once

#include <ostream>
#include <string>

#include "worksheet/worksheet_records.h"

namespace batch {

// "A:B2": the cell's sheet letter, its column and row.
std::string SheetCellName(int sheet, int column, int row);

// A header line "cell,kind,value", then one line per cell, sheet by sheet and row by row;
// an address held twice gives its later record. Kinds and values as WriteCellsCsv gives
// them for a one-sheet file.
void WriteSheetCellsCsv(std::ostream& out, const WorksheetRecords& records);

}  // namespace batch
