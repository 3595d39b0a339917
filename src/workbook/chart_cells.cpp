// The cells of the first sheet as charts read them.
#include "workbook/chart_cells.h"

#include <cmath>

#include "util/cp437.h"
#include "util/number_format.h"
#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/graph_def.h"

namespace {

constexpr uint32_t ColumnsOfRow = 1u << 16;

uint32_t Key(int row, int column) {
  return static_cast<uint32_t>(row) * ColumnsOfRow + static_cast<uint32_t>(column);
}

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ChartCells::ChartCells(const WorksheetRecords& records) : records_(records) {
  for (std::size_t i = 0; i < records.Cells.size(); ++i) {
    index_[Key(records.Cells[i].Row, records.Cells[i].Column)] = i;
  }
}

const SheetCell* ChartCells::At(int row, int column) const {
  if (row < 0 || column < 0) return nullptr;
  auto it = index_.find(Key(row, column));
  return it == index_.end() ? nullptr : &records_.Cells[it->second];
}

std::optional<double> ChartCells::NumberAt(int row, int column) const {
  const SheetCell* cell = At(row, column);
  if (cell == nullptr) return std::nullopt;
  switch (cell->Kind) {
    case SheetCellKind::Integer:
    case SheetCellKind::Number: return cell->Value;
    case SheetCellKind::Formula:
      if (std::isfinite(cell->Value)) return cell->Value;
      break;
    case SheetCellKind::Label:
    case SheetCellKind::Blank: break;
  }
  return std::nullopt;
}

bool ChartCells::IsLabel(int row, int column) const {
  const SheetCell* cell = At(row, column);
  if (cell == nullptr) return false;
  if (cell->Kind == SheetCellKind::Label) return true;
  return cell->Kind == SheetCellKind::Formula && records_.Formulas[cell->Detail].String;
}

std::string ChartCells::TextAt(int row, int column, uint8_t format) const {
  const SheetCell* cell = At(row, column);
  if (cell == nullptr) return "";
  if (cell->Kind == SheetCellKind::Label) {
    return Cp437ToUtf8(DropFirstChar(records_.Labels[cell->Detail]));
  }
  if (cell->Kind == SheetCellKind::Formula) {
    if (const auto& text = records_.Formulas[cell->Detail].String) return Cp437ToUtf8(*text);
  }
  std::optional<double> number = NumberAt(row, column);
  if (!number) return "";
  return Cp437ToUtf8(Trimmed(FormatValue(TruncatedReal48Value(*number), CellTextWidth, format)));
}
