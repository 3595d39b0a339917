// The cached values of a chart series in libxlsxwriter's series range, so that a reader
// that draws a chart without recalculating (a viewer, a converter) draws it as saved.
// The library fills no cache for a sheet written in constant-memory mode.
#pragma once

#include <cstdint>

#include "workbook/chart_cells.h"
#include "workbook/chart_plan.h"
#include "xlsxwriter.h"

// The numbers of block's cells, in the order of its points; a cell without a number is a
// point without data.
void CacheNumbers(lxw_series_range* range, const CellBlock& block, const ChartCells& cells);
// Category cells: their texts as the program shows them (numbers in format) when any of
// them is a label, else their numbers.
void CacheCategories(lxw_series_range* range, const CellBlock& block, const ChartCells& cells,
                     uint8_t format);
