// The worksheet a chart stands on, made by libxlsxwriter.
#include "workbook/lxw_chart_worksheet.h"

namespace {

// The library's default chart and cell sizes, in pixels.
constexpr double DefaultChartWidth = 480;
constexpr double DefaultChartHeight = 288;
constexpr double ColumnWidth = 64;
constexpr double ColumnCharacters = 8.43;  // a column of ColumnWidth pixels
// A row height other than the library's default, so that the sheet states it: readers of
// other default heights would otherwise print the chart cut short or squeezed.
constexpr double RowPoints = 18;
constexpr double RowHeight = RowPoints * 4 / 3;  // pixels
constexpr double PageMargin = 0.4;  // inches: the printed chart fills the rest of the page

}  // namespace

lxw_worksheet* AddChartWorksheet(lxw_workbook* workbook, const std::string& name,
                                 lxw_chart* chart) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
  if (sheet == nullptr) return nullptr;
  worksheet_set_default_row(sheet, RowPoints, LXW_FALSE);
  worksheet_set_column(sheet, 0, ChartWorksheetColumns - 1, ColumnCharacters, nullptr);
  lxw_chart_options place{};
  place.x_scale = ChartWorksheetColumns * ColumnWidth / DefaultChartWidth;
  place.y_scale = ChartWorksheetRows * RowHeight / DefaultChartHeight;
  if (worksheet_insert_chart_opt(sheet, 0, 0, chart, &place) != LXW_NO_ERROR) return nullptr;
  worksheet_set_landscape(sheet);
  worksheet_set_margins(sheet, PageMargin, PageMargin, PageMargin, PageMargin);
  worksheet_print_area(sheet, 0, 0, ChartWorksheetRows - 1, ChartWorksheetColumns - 1);
  worksheet_fit_to_pages(sheet, 1, 1);
  worksheet_center_horizontally(sheet);
  worksheet_center_vertically(sheet);
  return sheet;
}
