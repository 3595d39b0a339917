// The worksheet's cells, formats and column widths onto the workbook's first sheet.
#pragma once

#include <string>
#include <vector>

#include "worksheet/worksheet_records.h"
#include "xlsxwriter.h"

// Sets the column widths, then writes every cell row by row (the sheet may be in
// constant-memory mode); an address written twice keeps its later record. Returns the
// number of formulas written as their stored value only, and names them in notes.
int WriteSheetCells(lxw_workbook* workbook, lxw_worksheet* sheet, const WorksheetRecords& records,
                    std::vector<std::string>& notes);
