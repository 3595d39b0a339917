// The worksheet a chart stands on.
#include "workbook/chart_sheet.h"

namespace {

// The library's default chart and cell sizes, in pixels.
constexpr double DefaultChartWidth = 480;
constexpr double DefaultChartHeight = 288;
constexpr double ColumnWidth = 64;
constexpr double RowHeight = 20;
constexpr double ColumnCharacters = 8.43;  // a column of ColumnWidth pixels
constexpr double RowPoints = 15;           // a row of RowHeight pixels
constexpr double PageMargin = 0.4;         // inches: the printed chart fills the rest of the page

}  // namespace

lxw_worksheet* AddChartSheet(lxw_workbook* workbook, const std::string& name, lxw_chart* chart) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
  if (sheet == nullptr) return nullptr;
  lxw_chart_options place{};
  place.x_scale = ChartSheetColumns * ColumnWidth / DefaultChartWidth;
  place.y_scale = ChartSheetRows * RowHeight / DefaultChartHeight;
  if (worksheet_insert_chart_opt(sheet, 0, 0, chart, &place) != LXW_NO_ERROR) return nullptr;
  // The chart's size is given in pixels and its print area in cells: readers whose cells
  // are of other sizes by default would print a part of the chart or a margin beside it.
  worksheet_set_column(sheet, 0, ChartSheetColumns - 1, ColumnCharacters, nullptr);
  for (int row = 0; row < ChartSheetRows; ++row) worksheet_set_row(sheet, row, RowPoints, nullptr);
  worksheet_set_landscape(sheet);
  worksheet_set_margins(sheet, PageMargin, PageMargin, PageMargin, PageMargin);
  worksheet_print_area(sheet, 0, 0, ChartSheetRows - 1, ChartSheetColumns - 1);
  worksheet_fit_to_pages(sheet, 1, 1);
  worksheet_center_horizontally(sheet);
  worksheet_center_vertically(sheet);
  return sheet;
}
