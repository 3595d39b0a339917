// The worksheet's cells, formats and column widths onto the workbook's first sheet.
#pragma once

#include <string>
#include <vector>

#include "workbook/sheet_formulas.h"
#include "worksheet/worksheet_records.h"
#include "xlsxwriter.h"

// Which sheet of a file of several to write, and its formulas' plans, made once for all
// the sheets (their formulas refer to each other's cells). The default: a one-sheet file.
struct SheetSelection {
  int Sheet = 0;
  const std::vector<FormulaPlan>* Plans = nullptr;  // none: planned for the one sheet
  const std::vector<uint32_t>* Order = nullptr;     // SheetRowOrder's, or none: made here
};

// The indexes into records.Cells of the cells of sheet in row order, each address once:
// its last record in the file.
std::vector<uint32_t> SheetRowOrder(const WorksheetRecords& records, int sheet);
// The same for every sheet at once: [n] sheet n's.
std::vector<std::vector<uint32_t>> SheetRowOrders(const WorksheetRecords& records);

// Sets the column widths, then writes every cell of the selected sheet row by row (the
// sheet may be in constant-memory mode), and its cells' notes as comments; an address
// written twice keeps its later record. Returns the number of formulas written as their
// stored value only, and names them in notes.
int WriteSheetCells(lxw_workbook* workbook, lxw_worksheet* sheet, const WorksheetRecords& records,
                    std::vector<std::string>& notes, const SheetSelection& selection = {});
