// One graph definition as a native chart on the cells of the workbook's first sheet.
#pragma once

#include <string>

#include "workbook/chart_cells.h"
#include "workbook/chart_plan.h"
#include "worksheet/graph_def.h"
#include "worksheet/worksheet_records.h"
#include "xlsxwriter.h"

// What a chart takes from beyond its graph definition.
struct ChartSource {
  std::string SheetName;              // the first sheet, which the chart refers to
  const ChartCells* Cells = nullptr;  // for the cached values and "\A1" titles
  GraphSkipWord SkipWord;             // the graph record's X-label skip factor
};

// The chart of a graph whose plan is Written, added to workbook (which owns it); nullptr
// when the library takes none of its series.
lxw_chart* BuildChart(lxw_workbook* workbook, const GraphDef& g, const ChartPlan& plan,
                      const ChartSource& source);
