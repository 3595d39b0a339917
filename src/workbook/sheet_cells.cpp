// The worksheet's cells, formats and column widths on a sheet of the workbook.
#include "workbook/sheet_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "util/cp437.h"
#include "workbook/formula_cell.h"
#include "workbook/formula_translator.h"
#include "workbook/streamed_sheet_part.h"
#include "worksheet/cell_store.h"

namespace {

constexpr int MaxColumnWidth = 255;  // today's spreadsheets take no wider column
// Formulas kept as values named one by one on standard error; the comments name them all.
constexpr int MaxNamedFormulas = 50;

// The label prefix as an alignment; a text without one is shown whole.
Alignment AlignmentOf(const std::string& label) {
  if (label.empty()) return Alignment::None;
  switch (label[0]) {
    case '\'': return Alignment::Left;
    case '"': return Alignment::Right;
    case '^': return Alignment::Centre;
    case '\\': return Alignment::Fill;
    default: return Alignment::None;
  }
}

// How a cell's text is shown: a label's alignment, and wrapped when it holds line breaks
// (which show only in a wrapped cell); the other kinds as the format says.
CellLook LookOf(const WorksheetRecords& records, const SheetCell& cell) {
  if (cell.Kind != SheetCellKind::Label) return CellLook{};
  const std::string& label = records.Labels[cell.Detail];
  return CellLook{AlignmentOf(label), HasCrLf(label)};
}

void SetColumnWidths(lxw_worksheet* sheet, const WorksheetRecords& records) {
  std::array<int, MaxColumn + 1> widths{};
  if (records.DefaultWidth && *records.DefaultWidth > 0) {
    widths.fill(std::min(*records.DefaultWidth, MaxColumnWidth));
  }
  for (auto [column, width] : records.ColumnWidths) {
    if (width > 0) widths[column] = width;
  }
  // One column record for each run of equal widths.
  for (int first = 0; first <= MaxColumn;) {
    int last = first;
    while (last < MaxColumn && widths[last + 1] == widths[first]) ++last;
    if (widths[first] > 0) {
      worksheet_set_column(sheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last),
                           widths[first], nullptr);
    }
    first = last + 1;
  }
}

void NoteKeptFormula(std::vector<std::string>& notes, int kept, const SheetCell& cell,
                     const std::string& reason) {
  if (kept <= MaxNamedFormulas) {
    notes.push_back(CellName(cell.Column, cell.Row) + ": formula kept as its value (" + reason +
                    ")");
  }
}

void NoteUnnamedFormulas(std::vector<std::string>& notes, int kept) {
  if (kept > MaxNamedFormulas) {
    notes.push_back("... and " + std::to_string(kept - MaxNamedFormulas) +
                    " more formulas kept as their values (see their cell comments)");
  }
}

void WriteNumber(SheetXmlWriter& writer, const SheetCell& cell, int style) {
  if (std::isfinite(cell.Value)) {
    writer.Number(cell.Row, cell.Column, style, cell.Value);
  } else {
    WriteErrorCell(writer, cell.Row, cell.Column, style, cell.Value);
  }
}

void WriteLabel(SheetXmlWriter& writer, const SheetCell& cell, const std::string& label,
                int style) {
  Alignment alignment = AlignmentOf(label);
  std::string text = Cp437LinesToUtf8(alignment == Alignment::None ? label : label.substr(1));
  writer.Text(cell.Row, cell.Column, style, text);
}

void WriteFormula(SheetXmlWriter& writer, const SheetCell& cell, const WorksheetRecords& records,
                  const SheetCellPlan& plan, int style) {
  const SheetFormula& formula = records.Formulas[cell.Detail];
  const FormulaPlan& formulaPlan = plan.Formulas[cell.Detail];
  std::string text = formula.String ? Cp437LinesToUtf8(*formula.String) : std::string();
  bool translated = !formulaPlan.Text.empty();
  FormulaRecordCell record{cell.Value,
                           &formula.Code,
                           cell.Row,
                           cell.Column,
                           formula.String ? &text : nullptr,
                           translated ? &formulaPlan.Text : nullptr};
  WriteFormulaCell(writer, style, record);
}

}  // namespace

SheetCellPlan PlanSheetCells(const WorksheetRecords& records, const CellSelection& onSheet) {
  SheetCellPlan plan;
  plan.Order = CellsInRowOrder(records.Cells, onSheet);
  plan.Formulas = PlanFormulas(records, plan.Order);
  return plan;
}

int FrameSheetCells(lxw_workbook* workbook, lxw_worksheet* sheet, const WorksheetRecords& records,
                    const SheetCellPlan& plan, LxwCellStyles& styles,
                    std::vector<std::string>& notes) {
  SetColumnWidths(sheet, records);
  int keptAsValues = 0;
  for (uint32_t index : plan.Order) {
    const SheetCell& cell = records.Cells[index];
    styles.Register(workbook, cell.Format, LookOf(records, cell));
    if (cell.Kind != SheetCellKind::Formula || !plan.Formulas[cell.Detail].Text.empty()) continue;
    const std::string& reason = plan.Formulas[cell.Detail].Reason;
    std::string comment = KeptFormulaComment(reason);
    worksheet_write_comment(sheet, cell.Row, cell.Column, comment.c_str());
    NoteKeptFormula(notes, ++keptAsValues, cell, reason);
  }
  NoteUnnamedFormulas(notes, keptAsValues);
  return keptAsValues;
}

void StreamSheetCells(SheetXmlWriter& writer, const WorksheetRecords& records,
                      const SheetCellPlan& plan, const LxwCellStyles& styles) {
  for (uint32_t index : plan.Order) {
    const SheetCell& cell = records.Cells[index];
    int style = styles.Of(cell.Format, LookOf(records, cell));
    switch (cell.Kind) {
      case SheetCellKind::Blank: writer.Blank(cell.Row, cell.Column, style); break;
      case SheetCellKind::Integer:
      case SheetCellKind::Number: WriteNumber(writer, cell, style); break;
      case SheetCellKind::Label:
        WriteLabel(writer, cell, records.Labels[cell.Detail], style);
        break;
      case SheetCellKind::Formula: WriteFormula(writer, cell, records, plan, style); break;
    }
  }
}

std::string SheetDimension(const WorksheetRecords& records, const SheetCellPlan& plan) {
  if (plan.Order.empty()) return "";
  int firstRow = MaxRow, lastRow = 0, firstColumn = MaxColumn, lastColumn = 0;
  for (uint32_t index : plan.Order) {
    const SheetCell& cell = records.Cells[index];
    firstRow = std::min<int>(firstRow, cell.Row);
    lastRow = std::max<int>(lastRow, cell.Row);
    firstColumn = std::min<int>(firstColumn, cell.Column);
    lastColumn = std::max<int>(lastColumn, cell.Column);
  }
  std::string dimension;
  AppendCellReference(dimension, firstRow, firstColumn);
  if (firstRow == lastRow && firstColumn == lastColumn) return dimension;
  dimension += ':';
  AppendCellReference(dimension, lastRow, lastColumn);
  return dimension;
}

StreamedPart SheetCellsPart(int worksheet, const WorksheetRecords& records,
                            const SheetCellPlan& plan, const LxwCellStyles& styles) {
  auto write = [&records, &plan, &styles](const std::string& framePart, ByteSink& out) {
    return WriteSheetPart(
        framePart, SheetDimension(records, plan), out,
        [&](SheetXmlWriter& writer) { StreamSheetCells(writer, records, plan, styles); });
  };
  return StreamedPart{WorksheetPartName(worksheet), write};
}
