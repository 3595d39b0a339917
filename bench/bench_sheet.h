// The benchmark worksheet: every cell of the sheet a number, and a line graph over a column.
#pragma once

#include "support/wks_builder.h"

constexpr int BenchRows = 2048;
constexpr int BenchColumns = 256;

// 2048 x 256 NUMBER cells; the current graph is a line graph of column B against column A
// over all 2048 rows.
WksBuilder FullNumericSheet();
