// The benchmark worksheet: every cell of the sheet a number, and a line graph over a column.
#pragma once

#include "support/wks_builder.h"

constexpr int BenchRows = 2048;
constexpr int BenchColumns = 256;
constexpr uint8_t LineGraphType = 0;
constexpr uint8_t XyGraphType = 4;

// 2048 x 256 NUMBER cells; the current graph is a line graph of columns B and C against
// column A over all 2048 rows, the named graphs XY and BAR the same as an XY and a bar graph.
WksBuilder FullNumericSheet();

// The same sheet and graphs with every cell a double that needs all 17 significant digits
// to be told apart from its neighbours (a fixed seed: the same sheet each time).
WksBuilder ExactNumericSheet();

constexpr int SmallSheetCells = 40 * 8;

// A small sheet of the archive benchmark: 40 rows of a label and 7 numbers (a few hundred
// cells), a bar, a line and an XY graph; index varies the values.
WksBuilder SmallSheet(int index);
