// The cells of a file of several sheets as CSV, each named with its sheet ("A:B2"), with
// the values the workbook holds.
#include "batch/sheet_cells_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <vector>

#include "batch/cell_csv.h"
#include "workbook/formula_translator.h"
#include "workbook/release3_records.h"

namespace batch {

namespace {

constexpr int NumberTextBytes = 32;

uint64_t AddressKey(const SheetCell& c) {
  return (static_cast<uint64_t>(c.Sheet) << 32) | (static_cast<uint64_t>(c.Row) << 8) | c.Column;
}

// Indexes of the cells in sheet, row and column order, each address once: its last record.
std::vector<uint32_t> AddressOrder(const std::vector<SheetCell>& cells) {
  std::vector<uint32_t> order(cells.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&cells](uint32_t a, uint32_t b) {
    return AddressKey(cells[a]) < AddressKey(cells[b]);
  });
  std::vector<uint32_t> unique;
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (n + 1 < order.size() && AddressKey(cells[order[n + 1]]) == AddressKey(cells[order[n]])) {
      continue;
    }
    unique.push_back(order[n]);
  }
  return unique;
}

std::string NumberText(double value) {
  if (!std::isfinite(value)) return "nan";
  char buffer[NumberTextBytes];
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

struct KindAndValue {
  const char* Kind;
  std::string Value;
};

KindAndValue Describe(const WorksheetRecords& records, const SheetCell& cell) {
  switch (cell.Kind) {
    case SheetCellKind::Blank: return {"blank", ""};
    case SheetCellKind::Label: return {"label", records.Labels[cell.Detail]};
    case SheetCellKind::Formula: {
      const SheetFormula& formula = records.Formulas[cell.Detail];
      if (formula.String) return {"label", *formula.String};
      return {"number", NumberText(cell.Value)};
    }
    case SheetCellKind::Integer:
    case SheetCellKind::Number: break;
  }
  return {"number", NumberText(cell.Value)};
}

}  // namespace

std::string SheetCellName(int sheet, int column, int row) {
  return DefaultSheetName(sheet) + ":" + CellName(column, row);
}

void WriteSheetCellsCsv(std::ostream& out, const WorksheetRecords& records) {
  out << "cell,kind,value\n";
  for (uint32_t index : AddressOrder(records.Cells)) {
    const SheetCell& cell = records.Cells[index];
    KindAndValue line = Describe(records, cell);
    out << SheetCellName(cell.Sheet, cell.Column, cell.Row) << ',' << line.Kind << ','
        << CsvField(line.Value) << '\n';
  }
}

}  // namespace batch
