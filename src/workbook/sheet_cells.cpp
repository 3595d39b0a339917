// The worksheet's cells, formats and column widths on the sheets of the workbook.
#include "workbook/sheet_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "util/cp437.h"
#include "util/text_helpers.h"
#include "workbook/formula_cell.h"
#include "workbook/streamed_sheet_part.h"
#include "worksheet/cell_store.h"
#include "worksheet/release3_records.h"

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

void SetColumnWidths(lxw_worksheet* sheet, const WorksheetRecords& records, int sheetIndex) {
  std::optional<int> defaultWidth = records.DefaultWidth;
  const std::vector<std::pair<uint8_t, uint8_t>>* columnWidths = &records.ColumnWidths;
  if (static_cast<std::size_t>(sheetIndex) < records.Sheets.size()) {
    defaultWidth = records.Sheets[sheetIndex].DefaultWidth;
    columnWidths = &records.Sheets[sheetIndex].ColumnWidths;
  }
  std::array<int, MaxColumn + 1> widths{};
  if (defaultWidth && *defaultWidth > 0) widths.fill(std::min(*defaultWidth, MaxColumnWidth));
  for (auto [column, width] : *columnWidths) {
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

}  // namespace

std::vector<std::vector<uint32_t>> SheetRowOrders(const WorksheetRecords& records) {
  std::vector<std::vector<uint32_t>> orders(std::max<std::size_t>(records.Sheets.size(), 1));
  for (uint32_t index : CellsInRowOrder(records.Cells)) {
    std::size_t sheet = records.Cells[index].Sheet;
    if (sheet < orders.size()) orders[sheet].push_back(index);
  }
  return orders;
}

std::vector<uint32_t> SheetRowOrder(const WorksheetRecords& records, int sheet) {
  std::vector<std::vector<uint32_t>> orders = SheetRowOrders(records);
  if (static_cast<std::size_t>(sheet) >= orders.size()) return {};
  return std::move(orders[sheet]);
}

namespace {

// A text of the records as UTF-8: the later releases' are already.
std::string Utf8Of(const WorksheetRecords& records, const std::string& text) {
  return records.TextsInUtf8 ? text : Cp437LinesToUtf8(text);
}

void WriteNumber(SheetXmlWriter& writer, const SheetCell& cell, int style) {
  if (std::isfinite(cell.Value)) {
    writer.Number(cell.Row, cell.Column, style, cell.Value);
  } else {
    WriteErrorCell(writer, cell.Row, cell.Column, style, cell.Value);
  }
}

// A label of no text is still a text to the worksheet (0 in arithmetic, counted by @COUNT):
// an empty text, which a workbook holds only as a formula's value, not a blank cell.
void WriteLabel(SheetXmlWriter& writer, const WorksheetRecords& records, const SheetCell& cell,
                int style) {
  const std::string& label = records.Labels[cell.Detail];
  Alignment alignment = AlignmentOf(label);
  std::string text = Utf8Of(records, alignment == Alignment::None ? label : label.substr(1));
  if (text.empty()) return writer.FormulaText(cell.Row, cell.Column, style, "\"\"", "");
  writer.Text(cell.Row, cell.Column, style, text);
}

// The formula cell of a record, its texts kept in text.
FormulaRecordCell RecordCellOf(const WorksheetRecords& records, const SheetCell& cell,
                               const FormulaPlan& plan, std::string& text,
                               const std::string* note) {
  const SheetFormula& formula = records.Formulas[cell.Detail];
  text = formula.String ? Utf8Of(records, *formula.String) : std::string();
  bool translated = !plan.Text.empty();
  return FormulaRecordCell{cell.Value,
                           &formula.Code,
                           cell.Row,
                           cell.Column,
                           formula.String ? &text : nullptr,
                           translated ? &plan.Text : nullptr,
                           translated ? nullptr : &plan.Reason,
                           plan.Live,
                           plan.Array,
                           translated ? nullptr : note};
}

// The notes of the sheet's cells, written as comments in row order with the cells (a sheet
// in constant-memory mode takes nothing for a row it has left). A formula kept as its value
// takes its note into the comment that says why.
class CellComments {
 public:
  CellComments(const WorksheetRecords& records, int sheet) {
    for (const SheetNote& note : records.CellNotes) {
      if (note.Sheet == sheet) notes_[{note.Row, note.Column}] = &note.Text;
    }
    next_ = notes_.begin();
  }

  // Writes the notes of the addresses before the cell's.
  void WriteBefore(lxw_worksheet* sheet, const SheetCell& cell) {
    Key at{cell.Row, cell.Column};
    while (next_ != notes_.end() && next_->first < at) Write(sheet);
  }

  // The note of the cell itself, taken for its formula's comment.
  const std::string* Take(const SheetCell& cell) {
    if (next_ == notes_.end() || next_->first != Key{cell.Row, cell.Column}) return nullptr;
    return (next_++)->second;
  }

  // Writes the cell's note, when it has one that was not taken.
  void WriteAt(lxw_worksheet* sheet, const SheetCell& cell) {
    if (next_ != notes_.end() && next_->first == Key{cell.Row, cell.Column}) Write(sheet);
  }

  void WriteTheRest(lxw_worksheet* sheet) {
    while (next_ != notes_.end()) Write(sheet);
  }

 private:
  using Key = std::pair<lxw_row_t, uint16_t>;

  void Write(lxw_worksheet* sheet) {
    worksheet_write_comment(sheet, next_->first.first, static_cast<lxw_col_t>(next_->first.second),
                            next_->second->c_str());
    ++next_;
  }

  std::map<Key, const std::string*> notes_;
  std::map<Key, const std::string*>::iterator next_;
};

// "B3", or "B:B3" in a file of several sheets.
std::string NoteCellName(const WorksheetRecords& records, const SheetCell& cell) {
  std::string sheet = records.Sheets.empty() ? "" : DefaultSheetName(cell.Sheet) + ":";
  return sheet + CellName(cell.Row, cell.Column);
}

void NoteKeptFormula(std::vector<std::string>& notes, int kept, const std::string& cellName,
                     const std::string& reason) {
  if (kept <= MaxNamedFormulas) {
    notes.push_back(cellName + ": formula kept as its value (" + reason + ")");
  }
}

void NoteUnnamedFormulas(std::vector<std::string>& notes, int kept) {
  if (kept > MaxNamedFormulas) {
    notes.push_back("... and " + std::to_string(kept - MaxNamedFormulas) +
                    " more formulas kept as their values (see their cell comments)");
  }
}

// The comments of a formula cell, in the order a cell's own comes in.
void CommentFormula(lxw_worksheet* sheet, const WorksheetRecords& records, const SheetCell& cell,
                    const FormulaPlan& plan, CellComments& comments) {
  std::string text;
  bool translated = !plan.Text.empty();
  FormulaRecordCell record =
      RecordCellOf(records, cell, plan, text, translated ? nullptr : comments.Take(cell));
  CommentFormulaCell(sheet, record);
}

}  // namespace

int FrameSheetCells(lxw_workbook* workbook, lxw_worksheet* sheet, const WorksheetRecords& records,
                    const SheetSelection& selection, LxwCellStyles& styles,
                    std::vector<std::string>& notes) {
  SetColumnWidths(sheet, records, selection.Sheet);
  CellComments comments(records, selection.Sheet);
  int keptAsValues = 0;
  for (uint32_t index : *selection.Order) {
    const SheetCell& cell = records.Cells[index];
    styles.Register(workbook, cell.Format, LookOf(records, cell));
    comments.WriteBefore(sheet, cell);
    if (cell.Kind == SheetCellKind::Formula) {
      const FormulaPlan& plan = (*selection.Plans)[cell.Detail];
      CommentFormula(sheet, records, cell, plan, comments);
      if (plan.Text.empty()) {
        NoteKeptFormula(notes, ++keptAsValues, NoteCellName(records, cell), plan.Reason);
      }
    }
    comments.WriteAt(sheet, cell);
  }
  comments.WriteTheRest(sheet);
  NoteUnnamedFormulas(notes, keptAsValues);
  return keptAsValues;
}

void StreamSheetCells(SheetXmlWriter& writer, const WorksheetRecords& records,
                      const SheetSelection& selection, const LxwCellStyles& styles) {
  for (uint32_t index : *selection.Order) {
    const SheetCell& cell = records.Cells[index];
    int style = styles.Of(cell.Format, LookOf(records, cell));
    switch (cell.Kind) {
      case SheetCellKind::Blank: writer.Blank(cell.Row, cell.Column, style); break;
      case SheetCellKind::Integer:
      case SheetCellKind::Number: WriteNumber(writer, cell, style); break;
      case SheetCellKind::Label: WriteLabel(writer, records, cell, style); break;
      case SheetCellKind::Formula: {
        std::string text;
        const FormulaPlan& plan = (*selection.Plans)[cell.Detail];
        WriteFormulaCell(writer, style, RecordCellOf(records, cell, plan, text, nullptr));
        break;
      }
    }
  }
}

std::string SheetDimension(const WorksheetRecords& records, const std::vector<uint32_t>& order) {
  if (order.empty()) return "";
  const SheetCell& start = records.Cells[order.front()];
  int firstRow = start.Row, lastRow = start.Row;
  int firstColumn = start.Column, lastColumn = start.Column;
  for (uint32_t index : order) {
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
                            const SheetSelection& selection, const LxwCellStyles& styles) {
  auto write = [&records, selection, &styles](const std::string& framePart, ByteSink& out) {
    return WriteSheetPart(
        framePart, SheetDimension(records, *selection.Order), out,
        [&](SheetXmlWriter& writer) { StreamSheetCells(writer, records, selection, styles); });
  };
  return StreamedPart{WorksheetPartName(worksheet), write};
}
