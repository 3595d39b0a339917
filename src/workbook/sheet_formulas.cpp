// The worksheet's formulas as today's formulas, and why the others keep their stored value.
#include "workbook/sheet_formulas.h"

#include <algorithm>
#include <vector>

#include "workbook/formula_cycles.h"
#include "workbook/formula_translator.h"
#include "worksheet/cell_store.h"

namespace {

constexpr int Columns = MaxColumn + 1;
constexpr int Rows = MaxRow + 1;
// Rows of one sheet in the cycle search's single column space: sheet n starts at n times it.
constexpr int SheetRowSpan = 1 << 16;

// Which cells hold a text: a label, or a formula whose value is a text; one table a sheet,
// as tall as its lowest written row.
class TextCells {
 public:
  TextCells(const WorksheetRecords& records, const std::vector<uint32_t>& written) {
    for (uint32_t index : written) {
      const SheetCell& cell = records.Cells[index];
      bool isText = cell.Kind == SheetCellKind::Label ||
                    (cell.Kind == SheetCellKind::Formula && records.Formulas[cell.Detail].String);
      if (isText) Mark(cell.Sheet, cell.Row, cell.Column);
    }
  }

  bool Holds(int sheet, int column, int row) const {
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= sheets_.size()) return false;
    const std::vector<bool>& cells = sheets_[sheet];
    std::size_t at = static_cast<std::size_t>(row) * Columns + column;
    return column >= 0 && column < Columns && row >= 0 && at < cells.size() && cells[at];
  }

 private:
  void Mark(int sheet, int row, int column) {
    if (static_cast<std::size_t>(sheet) >= sheets_.size()) sheets_.resize(sheet + 1);
    std::vector<bool>& cells = sheets_[sheet];
    std::size_t at = static_cast<std::size_t>(row) * Columns + column;
    if (at >= cells.size()) {
      cells.resize(std::max<std::size_t>(static_cast<std::size_t>(Rows) * Columns,
                                         (static_cast<std::size_t>(row) + 1) * Columns));
    }
    cells[at] = true;
  }

  std::vector<std::vector<bool>> sheets_;
};

// The references with their sheets laid out one below the other, as the cycle search sees
// them: a range across sheets covers every row between its corners, more than it holds,
// which can only keep a formula that lies on no cycle as its value.
std::vector<FormulaReference> StackedSheets(const std::vector<FormulaReference>& references) {
  std::vector<FormulaReference> stacked = references;
  for (FormulaReference& r : stacked) {
    r.FirstRow += r.FirstSheet * SheetRowSpan;
    r.LastRow += r.LastSheet * SheetRowSpan;
  }
  return stacked;
}

}  // namespace

std::vector<FormulaPlan> PlanFormulas(const WorksheetRecords& records,
                                      const std::vector<uint32_t>& written,
                                      const std::vector<std::string>* sheetNames) {
  std::vector<FormulaPlan> plans(records.Formulas.size());
  TextCells text(records, written);
  auto holdsText = [&text](int column, int row) { return text.Holds(0, column, row); };
  auto sheetHoldsText = [&text](int sheet, int column, int row) {
    return text.Holds(sheet, column, row);
  };

  std::vector<FormulaTranslation> translations;
  std::vector<uint32_t> translated;  // the Formulas index of each translation
  std::vector<FormulaNode> nodes;
  translations.reserve(written.size());
  for (uint32_t index : written) {
    const SheetCell& cell = records.Cells[index];
    if (cell.Kind != SheetCellKind::Formula) continue;
    const SheetFormula& formula = records.Formulas[cell.Detail];
    if (!formula.KeptBecause.empty()) {
      plans[cell.Detail].Reason = formula.KeptBecause;
      continue;
    }
    FormulaInput input;
    input.Code = formula.Code.data();
    input.Size = formula.Code.size();
    input.Column = cell.Column;
    input.Row = cell.Row;
    input.SheetRows = Rows;
    input.TextResult = formula.String.has_value();
    input.HoldsText = holdsText;
    input.Layout = formula.Layout;
    if (formula.Layout != FormulaLayout::Release2) {
      input.Sheet = cell.Sheet;
      input.SheetNames = sheetNames;
      input.TextGroup = records.TextGroup;
      input.SheetHoldsText = sheetHoldsText;
    }
    FormulaTranslation t = TranslateFormula(input);
    if (!t.Translated) {
      plans[cell.Detail].Reason = t.Reason;
      continue;
    }
    t.References = StackedSheets(t.References);
    translations.push_back(std::move(t));
    translated.push_back(cell.Detail);
    nodes.push_back({cell.Column, cell.Row + cell.Sheet * SheetRowSpan, nullptr});
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i].References = &translations[i].References;

  std::optional<std::vector<bool>> onCycles = FormulasOnCycles(nodes);
  for (std::size_t i = 0; i < translations.size(); ++i) {
    FormulaPlan& plan = plans[translated[i]];
    if (!onCycles) {
      plan.Reason = "the sheet's references are too many to check for cycles";
    } else if ((*onCycles)[i]) {
      plan.Reason = "the formula lies on a cycle of references";
    } else {
      plan.Text = std::move(translations[i].Text);
    }
  }
  return plans;
}
