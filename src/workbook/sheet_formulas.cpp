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

// Which cells hold a text: a label, or a formula whose value is a text. The first sheet's
// first 2048 rows (all of a WKS file) in a table; the rest, which a small hostile file could
// spread over 256 sheets of 65,536 rows, as a sorted list.
class TextCells {
 public:
  TextCells(const WorksheetRecords& records, const std::vector<uint32_t>& written)
      : table_(static_cast<std::size_t>(Rows) * Columns, false) {
    for (uint32_t index : written) {
      const SheetCell& cell = records.Cells[index];
      bool isText = cell.Kind == SheetCellKind::Label ||
                    (cell.Kind == SheetCellKind::Formula && records.Formulas[cell.Detail].String);
      if (!isText) continue;
      if (InTable(cell.Sheet, cell.Row)) {
        table_[static_cast<std::size_t>(cell.Row) * Columns + cell.Column] = true;
      } else {
        others_.push_back(Key(cell.Sheet, cell.Column, cell.Row));
      }
    }
    std::sort(others_.begin(), others_.end());
  }

  bool Holds(int sheet, int column, int row) const {
    if (sheet < 0 || column < 0 || column >= Columns || row < 0) return false;
    if (InTable(sheet, row)) return table_[static_cast<std::size_t>(row) * Columns + column];
    return std::binary_search(others_.begin(), others_.end(), Key(sheet, column, row));
  }

 private:
  static bool InTable(int sheet, int row) { return sheet == 0 && row < Rows; }
  static uint64_t Key(int sheet, int column, int row) {
    return static_cast<uint64_t>(sheet) << 32 | static_cast<uint64_t>(row) << 8 |
           static_cast<uint64_t>(column);
  }

  std::vector<bool> table_;
  std::vector<uint64_t> others_;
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
