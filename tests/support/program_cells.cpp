// The program's cell store against the records of the walk that loaded it.
#include "support/program_cells.h"

#include <cmath>
#include <cstring>
#include <set>

#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/record_reader.h"

namespace {

struct KeptCell {
  uint8_t Type = EmptyCell;
  double Value = 0;
  bool NotANumber = false;
};

KeptCell KeptCellOf(const SheetCell& cell) {
  switch (cell.Kind) {
    case SheetCellKind::Blank: return {};
    case SheetCellKind::Label: return {LabelCell, 0, false};
    case SheetCellKind::Integer: return {IntegerCell, cell.Value, false};
    case SheetCellKind::Number:
    case SheetCellKind::Formula: break;
  }
  uint8_t bytes[8];
  std::memcpy(bytes, &cell.Value, sizeof bytes);
  if (IsBeyondReal48(bytes)) return {EmptyCell, 0, std::isnan(cell.Value)};
  return {NumberCell, TruncatedReal48Value(cell.Value), false};
}

std::string Name(int row, int column) { return CellName(static_cast<int16_t>(row), column); }

std::string CellProblem(const WorksheetRecords& records, const SheetCell& cell) {
  const CellRec* held = FindCell(static_cast<int16_t>(cell.Row), static_cast<int16_t>(cell.Column));
  std::string name = Name(cell.Row, cell.Column);
  if (held == nullptr) return name + ": not in the program's cell store";
  KeptCell kept = KeptCellOf(cell);
  if (held->CellType != kept.Type) {
    return name + ": cell type " + std::to_string(held->CellType) + ", not " +
           std::to_string(kept.Type);
  }
  if (held->CellValue != kept.Value) return name + ": another value";
  if (held->CellFormat != cell.Format) return name + ": another format byte";
  if (IsNotANumberCell(held->CellRow, held->CellColumn) != kept.NotANumber) {
    return name + ": not a number in one reader only";
  }
  if (cell.Kind == SheetCellKind::Label &&
      CellLabel(held) != CutText(records.Labels[cell.Detail], MaxTextLength)) {
    return name + ": another label";
  }
  return "";
}

// A placeholder a graph range made at a corner: no record's cell.
bool IsPlaceholder(const CellRec& cell) {
  return cell.CellType == EmptyCell && cell.CellFormat == 0xFF && cell.CellValue == 0 &&
         cell.LabelText == nullptr;
}

}  // namespace

std::string ProgramCellsDisagreement(const WorksheetRecords& records) {
  std::set<std::pair<int, int>> recorded;
  for (uint32_t index : CellsInRowOrder(records.Cells)) {
    const SheetCell& cell = records.Cells[index];
    std::string problem = CellProblem(records, cell);
    if (!problem.empty()) return problem;
    recorded.emplace(cell.Row, cell.Column);
  }
  for (int row = 0; row < SheetRows; ++row) {
    for (const CellRec* cell = CellStore[row]; cell != nullptr; cell = cell->NextInRow) {
      if (recorded.count({row, cell->CellColumn}) == 0 && !IsPlaceholder(*cell)) {
        return Name(row, cell->CellColumn) + ": a cell of the program only";
      }
    }
  }
  return "";
}
