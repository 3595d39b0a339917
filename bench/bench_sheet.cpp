// The benchmark worksheet: every cell of the sheet a number, and a line graph over a column.
#include "bench_sheet.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr uint8_t BarGraphType = 1;
constexpr uint8_t Fixed2 = 0x02;
constexpr int SmallRows = 40;
constexpr int SmallColumns = 8;
static_assert(SmallRows * SmallColumns == SmallSheetCells);

// Varied values with fractions, so no reader can take a shortcut on repeated bytes.
double CellValueAt(int row, int column) {
  return std::sin(row * 0.01 + column) * 1000.0 + row * 0.25 + column;
}

// A graph of column B (and C) against column A over the first rows.
GraphSpec LongGraph(uint8_t type, int rows) {
  GraphSpec g;
  g.Type = type;
  g.X = WksRange(0, 0, 0, static_cast<uint16_t>(rows - 1));
  g.Series[0] = WksRange(1, 0, 1, static_cast<uint16_t>(rows - 1));
  g.Series[1] = WksRange(2, 0, 2, static_cast<uint16_t>(rows - 1));
  g.Title1 = "Benchmark";
  g.Legends[0] = "Column B";
  g.Legends[1] = "Column C";
  return g;
}

constexpr int AllDigits = 17;

int SignificantDigits(double value) {
  char text[40];
  char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  int digits = 0;
  for (char* p = text; p != end && *p != 'e'; ++p) digits += *p >= '0' && *p <= '9';
  return digits;
}

// A double of [-1000, 1000) whose shortest text has 17 digits.
double SeventeenDigits(std::mt19937_64& random) {
  std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
  double value = spread(random);
  while (SignificantDigits(value) < AllDigits) value = spread(random);
  return value;
}

// Every cell a number of valueAt(row, column), in row order; the three long graphs.
WksBuilder SheetOf(const std::function<double(int, int)>& valueAt) {
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row < BenchRows; ++row) {
    for (int column = 0; column < BenchColumns; ++column) {
      sheet.Number(WksCell(static_cast<uint16_t>(column), static_cast<uint16_t>(row)),
                   valueAt(row, column), Fixed2);
    }
  }
  sheet.Graph(LongGraph(LineGraphType, BenchRows))
      .NamedGraph("XY", LongGraph(XyGraphType, BenchRows))
      .NamedGraph("BAR", LongGraph(BarGraphType, BenchRows))
      .Eof();
  return sheet;
}

}  // namespace

WksBuilder FullNumericSheet() { return SheetOf(CellValueAt); }

WksBuilder ExactNumericSheet() {
  std::mt19937_64 random(17);
  return SheetOf([&random](int, int) { return SeventeenDigits(random); });
}

WksBuilder SmallSheet(int index) {
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row < SmallRows; ++row) {
    sheet.Label(WksCell(0, static_cast<uint16_t>(row)), "'Item " + std::to_string(row));
    for (int column = 1; column < SmallColumns; ++column) {
      sheet.Number(WksCell(static_cast<uint16_t>(column), static_cast<uint16_t>(row)),
                   CellValueAt(row + index, column), Fixed2);
    }
  }
  sheet.Graph(LongGraph(BarGraphType, SmallRows))
      .NamedGraph("TREND", LongGraph(LineGraphType, SmallRows))
      .NamedGraph("SPREAD", LongGraph(XyGraphType, SmallRows))
      .Eof();
  return sheet;
}
