// The cached values of a chart series in libxlsxwriter's series range.
#include "workbook/lxw_series_cache.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The library frees the points and their texts with the chart.
lxw_series_data_point* AddPoint(lxw_series_range* range) {
  auto* point = static_cast<lxw_series_data_point*>(std::calloc(1, sizeof(lxw_series_data_point)));
  if (point == nullptr) return nullptr;
  STAILQ_INSERT_TAIL(range->data_cache, point, list_pointers);
  ++range->num_data_points;
  return point;
}

// A range whose cache is ours: the library would otherwise fill it again (or give up on a
// constant-memory sheet) when the workbook is closed.
bool TakeOver(lxw_series_range* range) {
  if (range == nullptr || range->data_cache == nullptr) return false;
  range->ignore_cache = LXW_TRUE;
  return STAILQ_EMPTY(range->data_cache);
}

bool HasLabel(const CellBlock& block, const ChartCells& cells) {
  for (int i = 0; i < block.Count(); ++i) {
    int row = 0, column = 0;
    PointCell(block, i, row, column);
    if (cells.IsLabel(row, column)) return true;
  }
  return false;
}

}  // namespace

void CacheNumbers(lxw_series_range* range, const CellBlock& block, const ChartCells& cells) {
  if (!TakeOver(range)) return;
  for (int i = 0; i < block.Count(); ++i) {
    lxw_series_data_point* point = AddPoint(range);
    if (point == nullptr) return;
    int row = 0, column = 0;
    PointCell(block, i, row, column);
    std::optional<double> number = cells.NumberAt(row, column);
    if (number) {
      point->number = *number;
    } else {
      point->no_data = LXW_TRUE;
    }
  }
}

void CacheCategories(lxw_series_range* range, const CellBlock& block, const ChartCells& cells,
                     uint8_t format) {
  if (!HasLabel(block, cells)) {
    CacheNumbers(range, block, cells);
    return;
  }
  if (!TakeOver(range)) return;
  range->has_string_cache = LXW_TRUE;
  for (int i = 0; i < block.Count(); ++i) {
    lxw_series_data_point* point = AddPoint(range);
    if (point == nullptr) return;
    int row = 0, column = 0;
    PointCell(block, i, row, column);
    std::string text = cells.TextAt(row, column, format);
    point->is_string = LXW_TRUE;
    point->string = strdup(text.c_str());
  }
}
