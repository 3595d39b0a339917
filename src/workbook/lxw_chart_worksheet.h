// The worksheet a chart stands on: after the cells, the chart embedded at its top left,
// large enough to read at 100 %, printed on one landscape page that it fills. Readers that
// drop chart sheets (gnumeric among them) keep a chart embedded in a worksheet.
#pragma once

#include <string>

#include "xlsxwriter.h"

// The sheet name, chart added to workbook; nullptr when the library refuses either.
lxw_worksheet* AddChartWorksheet(lxw_workbook* workbook, const std::string& name, lxw_chart* chart);

// The cells the chart covers from the top left: 1024 x 768 pixels at the sizes it sets.
constexpr int ChartWorksheetColumns = 16;
constexpr int ChartWorksheetRows = 32;
