// The cells of the first sheet as charts read them.
#include "workbook/chart_cells.h"

#include <algorithm>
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

ChartCells::ChartCells(const WorksheetRecords& records) : records_(records) {}

const SheetCell* ChartCells::At(int row, int column) const {
  if (row < 0 || column < 0) return nullptr;
  if (!indexed_) {
    indexed_ = true;
    index_.reserve(records_.Cells.size());
    for (std::size_t i = 0; i < records_.Cells.size(); ++i) {
      const SheetCell& cell = records_.Cells[i];
      // The charts name cells of the first sheet, which a graph's ranges refer to.
      if (cell.Sheet != 0) continue;
      index_.emplace_back(Key(cell.Row, cell.Column), static_cast<uint32_t>(i));
    }
    std::sort(index_.begin(), index_.end());
  }
  // The last record of an address is the one that holds.
  uint32_t key = Key(row, column);
  auto after = std::upper_bound(index_.begin(), index_.end(), std::make_pair(key, UINT32_MAX));
  if (after == index_.begin() || std::prev(after)->first != key) return nullptr;
  return &records_.Cells[std::prev(after)->second];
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
