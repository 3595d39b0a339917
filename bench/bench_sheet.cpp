// The benchmark worksheet: every cell of the sheet a number, and a line graph over a column.
#include "bench_sheet.h"

#include <cmath>

namespace {

constexpr uint8_t LineGraphType = 4;
constexpr uint8_t Fixed2 = 0x02;

// Varied values with fractions, so no reader can take a shortcut on repeated bytes.
double CellValueAt(int row, int column) {
  return std::sin(row * 0.01 + column) * 1000.0 + row * 0.25 + column;
}

}  // namespace

WksBuilder FullNumericSheet() {
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row < BenchRows; ++row) {
    for (int column = 0; column < BenchColumns; ++column) {
      sheet.Number(WksCell(static_cast<uint16_t>(column), static_cast<uint16_t>(row)),
                   CellValueAt(row, column), Fixed2);
    }
  }
  GraphSpec line;
  line.Type = LineGraphType;
  line.X = WksRange(0, 0, 0, BenchRows - 1);
  line.Series[0] = WksRange(1, 0, 1, BenchRows - 1);
  line.Title1 = "Benchmark";
  line.Legends[0] = "Column B";
  sheet.Graph(line).Eof();
  return sheet;
}
