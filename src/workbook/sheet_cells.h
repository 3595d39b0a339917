// The worksheet's cells, formats and column widths on the sheets of the workbook: each
// sheet's frame in libxlsxwriter (widths, formats, comments), then its cells streamed into
// the package. Each sheet takes a selection (its row order, the formulas' plans) of its own,
// a frame and a part; one LxwCellStyles serves them all.
#pragma once

#include <string>
#include <vector>

#include "workbook/lxw_cell_styles.h"
#include "workbook/minizip_package.h"
#include "workbook/sheet_formulas.h"
#include "workbook/sheet_xml_writer.h"
#include "worksheet/worksheet_records.h"
#include "xlsxwriter.h"

// Which sheet of a file of several to write: its cells in row order (SheetRowOrder's) and
// the formulas' plans, made once for all the sheets (their formulas refer to each other's
// cells).
struct SheetSelection {
  int Sheet = 0;
  const std::vector<FormulaPlan>* Plans = nullptr;
  const std::vector<uint32_t>* Order = nullptr;
};

// The indexes into records.Cells of the cells of sheet in row order, each address once:
// its last record in the file.
std::vector<uint32_t> SheetRowOrder(const WorksheetRecords& records, int sheet);
// The same for every sheet at once: [n] sheet n's.
std::vector<std::vector<uint32_t>> SheetRowOrders(const WorksheetRecords& records);

// Sets the sheet's column widths, registers a format for each number format and look its
// cells use (into styles), and writes its comments: the cells' notes, why a formula keeps
// its value, a live formula's stored value. Returns the number of formulas kept as their
// stored value, and names them in notes.
int FrameSheetCells(lxw_workbook* workbook, lxw_worksheet* sheet, const WorksheetRecords& records,
                    const SheetSelection& selection, LxwCellStyles& styles,
                    std::vector<std::string>& notes);

// Writes the selection's cells in their order, each in its style.
void StreamSheetCells(SheetXmlWriter& writer, const WorksheetRecords& records,
                      const SheetSelection& selection, const LxwCellStyles& styles);

// "A1:IV2048", the block the cells of order fill; empty when there is none.
std::string SheetDimension(const WorksheetRecords& records, const std::vector<uint32_t>& order);

// The part of the workbook's n-th worksheet (1 the first), framed by FrameSheetCells: its
// frame's part around the selection's cells. It refers to its arguments, which outlive it.
StreamedPart SheetCellsPart(int worksheet, const WorksheetRecords& records,
                            const SheetSelection& selection, const LxwCellStyles& styles);
