// The worksheet's cells, formats and column widths onto the workbook's first sheet.
#include "workbook/sheet_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "util/cp437.h"
#include "util/text_helpers.h"
#include "workbook/formula_cell.h"
#include "workbook/number_formats.h"
#include "workbook/sheet_formulas.h"
#include "worksheet/cell_store.h"
#include "worksheet/release3_records.h"

namespace {

constexpr int MaxColumnWidth = 255;  // today's spreadsheets take no wider column
// Formulas kept as values named one by one on standard error; the comments name them all.
constexpr int MaxNamedFormulas = 50;

enum class Alignment { None, Left, Right, Centre, Fill };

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

uint8_t AlignValue(Alignment alignment) {
  switch (alignment) {
    case Alignment::Left: return LXW_ALIGN_LEFT;
    case Alignment::Right: return LXW_ALIGN_RIGHT;
    case Alignment::Centre: return LXW_ALIGN_CENTER;
    case Alignment::Fill: return LXW_ALIGN_FILL;
    case Alignment::None: break;
  }
  return LXW_ALIGN_NONE;
}

// One workbook format for each number format code and alignment in use.
class CellFormats {
 public:
  CellFormats(lxw_workbook* workbook, std::optional<uint8_t> defaultFormat)
      : workbook_(workbook), default_(defaultFormat) {}

  // wrap: the cell's text holds line breaks, which show only in a wrapped cell.
  lxw_format* For(uint8_t formatByte, Alignment alignment, bool wrap = false) {
    std::string code = NumberFormatCode(EffectiveFormat(formatByte, default_));
    if (code.empty() && alignment == Alignment::None && !wrap) return nullptr;
    auto key = std::make_tuple(code, alignment, wrap);
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* format = workbook_add_format(workbook_);
    if (format != nullptr) {
      if (!code.empty()) format_set_num_format(format, code.c_str());
      if (alignment != Alignment::None) format_set_align(format, AlignValue(alignment));
      if (wrap) format_set_text_wrap(format);
    }
    formats_.emplace(key, format);
    return format;
  }

 private:
  lxw_workbook* workbook_;
  std::optional<uint8_t> default_;
  std::map<std::tuple<std::string, Alignment, bool>, lxw_format*> formats_;
};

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
  return static_cast<std::size_t>(sheet) < orders.size() ? orders[sheet] : std::vector<uint32_t>();
}

namespace {

// A text of the records as UTF-8: the later releases' are already.
std::string Utf8Of(const WorksheetRecords& records, const std::string& text) {
  return records.TextsInUtf8 ? text : Cp437LinesToUtf8(text);
}

void WriteNumber(lxw_worksheet* sheet, const SheetCell& cell, lxw_format* format) {
  if (std::isfinite(cell.Value)) {
    worksheet_write_number(sheet, cell.Row, cell.Column, cell.Value, format);
  } else {
    WriteErrorCell(sheet, cell.Row, cell.Column, format, cell.Value);
  }
}

// A label of no text is still a text to the worksheet (0 in arithmetic, counted by @COUNT):
// an empty text, which a workbook holds only as a formula's value, not a blank cell.
void WriteEmptyText(lxw_worksheet* sheet, const SheetCell& cell, lxw_format* format) {
  worksheet_write_formula_str(sheet, cell.Row, cell.Column, "=\"\"", format, "");
}

void WriteLabel(lxw_worksheet* sheet, const WorksheetRecords& records, const SheetCell& cell,
                const std::string& label, CellFormats& formats) {
  Alignment alignment = AlignmentOf(label);
  std::string text = Utf8Of(records, alignment == Alignment::None ? label : label.substr(1));
  lxw_format* format = formats.For(cell.Format, alignment, HasCrLf(label));
  if (text.empty()) return WriteEmptyText(sheet, cell, format);
  worksheet_write_string(sheet, cell.Row, cell.Column, text.c_str(), format);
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

}  // namespace

int WriteSheetCells(lxw_workbook* workbook, lxw_worksheet* sheet, const WorksheetRecords& records,
                    std::vector<std::string>& notes, const SheetSelection& selection) {
  SetColumnWidths(sheet, records, selection.Sheet);
  CellFormats formats(workbook, records.DefaultFormat);
  std::vector<uint32_t> ownOrder;
  if (selection.Order == nullptr) ownOrder = SheetRowOrder(records, selection.Sheet);
  const std::vector<uint32_t>& order = selection.Order ? *selection.Order : ownOrder;
  std::vector<FormulaPlan> ownPlans;
  if (selection.Plans == nullptr) ownPlans = PlanFormulas(records, order);
  const std::vector<FormulaPlan>& plans = selection.Plans ? *selection.Plans : ownPlans;
  CellComments comments(records, selection.Sheet);
  int keptAsValues = 0;
  for (uint32_t index : order) {
    const SheetCell& cell = records.Cells[index];
    comments.WriteBefore(sheet, cell);
    switch (cell.Kind) {
      case SheetCellKind::Blank:
        worksheet_write_blank(sheet, cell.Row, cell.Column,
                              formats.For(cell.Format, Alignment::None));
        break;
      case SheetCellKind::Integer:
      case SheetCellKind::Number:
        WriteNumber(sheet, cell, formats.For(cell.Format, Alignment::None));
        break;
      case SheetCellKind::Label:
        WriteLabel(sheet, records, cell, records.Labels[cell.Detail], formats);
        break;
      case SheetCellKind::Formula: {
        const SheetFormula& formula = records.Formulas[cell.Detail];
        const FormulaPlan& plan = plans[cell.Detail];
        std::string text = formula.String ? Utf8Of(records, *formula.String) : std::string();
        bool translated = !plan.Text.empty();
        FormulaRecordCell record{cell.Value,
                                 &formula.Code,
                                 cell.Row,
                                 cell.Column,
                                 formula.String ? &text : nullptr,
                                 translated ? &plan.Text : nullptr,
                                 translated ? nullptr : &plan.Reason,
                                 plan.Live,
                                 plan.Array,
                                 translated ? nullptr : comments.Take(cell)};
        if (WriteFormulaCell(sheet, formats.For(cell.Format, Alignment::None), record)) {
          NoteKeptFormula(notes, ++keptAsValues, NoteCellName(records, cell), plan.Reason);
        }
        break;
      }
    }
    comments.WriteAt(sheet, cell);
  }
  comments.WriteTheRest(sheet);
  NoteUnnamedFormulas(notes, keptAsValues);
  return keptAsValues;
}
