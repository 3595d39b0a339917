// The worksheet's cells, formats and column widths on a sheet of the workbook: the sheet's
// frame in libxlsxwriter (widths, formats, comments), then its cells streamed into the
// package. Each sheet of cells takes a plan of its own (its selection of the records'
// cells), a frame and a part; one LxwCellStyles serves them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "workbook/lxw_cell_styles.h"
#include "workbook/minizip_package.h"
#include "workbook/sheet_formulas.h"
#include "workbook/sheet_xml_writer.h"
#include "worksheet/worksheet_records.h"
#include "xlsxwriter.h"

// Which of the records' cells a sheet shows; none given: all of them.
using CellSelection = std::function<bool(const SheetCell&)>;

// The cells of one sheet as they are written.
struct SheetCellPlan {
  std::vector<uint32_t> Order;        // indexes into records.Cells: row by row, each address
                                      // once (its later record wins)
  std::vector<FormulaPlan> Formulas;  // one for each of records.Formulas
};

SheetCellPlan PlanSheetCells(const WorksheetRecords& records, const CellSelection& onSheet = {});

// Sets the sheet's column widths, registers a format for each number format and alignment
// its cells use (into styles), and comments each formula kept as its value. Returns the
// number of those formulas, and names them in notes.
int FrameSheetCells(lxw_workbook* workbook, lxw_worksheet* sheet, const WorksheetRecords& records,
                    const SheetCellPlan& plan, LxwCellStyles& styles,
                    std::vector<std::string>& notes);

// Writes the plan's cells in their order, each in its style.
void StreamSheetCells(SheetXmlWriter& writer, const WorksheetRecords& records,
                      const SheetCellPlan& plan, const LxwCellStyles& styles);

// "A1:IV2048", the block the plan's cells fill; empty when there is none.
std::string SheetDimension(const WorksheetRecords& records, const SheetCellPlan& plan);

// The part of the workbook's n-th worksheet (1 the first), framed by FrameSheetCells: its
// frame's part around the plan's cells. It refers to its arguments, which outlive it.
StreamedPart SheetCellsPart(int worksheet, const WorksheetRecords& records,
                            const SheetCellPlan& plan, const LxwCellStyles& styles);
