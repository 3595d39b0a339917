// The cells of the first sheet as charts read them: the number a series point takes and the
// text a category, a slice or a "\A1" title shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "worksheet/worksheet_records.h"

class ChartCells {
 public:
  explicit ChartCells(const WorksheetRecords& records);

  // The cell's number: a number, an integer, or a formula's numeric result; none for a
  // label, a text result, NA, ERR or an empty cell, which a chart draws no point for.
  std::optional<double> NumberAt(int row, int column) const;
  // The text the program shows for the cell: a label without its prefix, a number in the
  // format code (UTF-8); empty for an empty cell.
  std::string TextAt(int row, int column, uint8_t format) const;
  bool IsLabel(int row, int column) const;

 private:
  const SheetCell* At(int row, int column) const;

  const WorksheetRecords& records_;
  // (row and column, record) in order, made at the first look-up: a workbook without
  // charts never pays for it, and a full sheet's index stays small.
  mutable std::vector<std::pair<uint32_t, uint32_t>> index_;
  mutable bool indexed_ = false;
};
