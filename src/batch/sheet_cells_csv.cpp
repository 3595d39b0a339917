// The cells of a file of several sheets as CSV, each named with its sheet ("A:B2"), with
// the values the workbook holds.
#include "batch/sheet_cells_csv.h"

#include <vector>

#include "batch/cell_csv.h"
#include "util/text_helpers.h"
#include "workbook/sheet_cells.h"
#include "worksheet/release3_records.h"

namespace batch {

std::string SheetCellName(int sheet, int column, int row) {
  return DefaultSheetName(sheet) + ":" + CellName(row, column);
}

void WriteSheetCellsCsv(std::ostream& out, const WorksheetRecords& records) {
  out << "cell,kind,value\n";
  for (const std::vector<uint32_t>& sheet : SheetRowOrders(records)) {
    for (uint32_t index : sheet) {
      const SheetCell& cell = records.Cells[index];
      out << SheetCellName(cell.Sheet, cell.Column, cell.Row) << ',' << CellKindName(cell.Kind)
          << ',' << CsvField(CellValueText(records, cell)) << '\n';
    }
  }
}

}  // namespace batch
