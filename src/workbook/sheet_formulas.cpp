// The worksheet's formulas as today's formulas, and why the others keep their stored value.
#include "workbook/sheet_formulas.h"

#include <vector>

#include "workbook/formula_cycles.h"
#include "workbook/formula_translator.h"
#include "worksheet/cell_store.h"

namespace {

constexpr int Columns = MaxColumn + 1;
constexpr int Rows = MaxRow + 1;

// Which cells hold a text: a label, or a formula whose value is a text.
std::vector<bool> TextCells(const WorksheetRecords& records, const std::vector<uint32_t>& written) {
  std::vector<bool> text(static_cast<std::size_t>(Columns) * Rows, false);
  for (uint32_t index : written) {
    const SheetCell& cell = records.Cells[index];
    bool isText = cell.Kind == SheetCellKind::Label ||
                  (cell.Kind == SheetCellKind::Formula && records.Formulas[cell.Detail].String);
    if (isText) text[static_cast<std::size_t>(cell.Row) * Columns + cell.Column] = true;
  }
  return text;
}

}  // namespace

std::vector<FormulaPlan> PlanFormulas(const WorksheetRecords& records,
                                      const std::vector<uint32_t>& written) {
  std::vector<FormulaPlan> plans(records.Formulas.size());
  std::vector<bool> text = TextCells(records, written);
  auto holdsText = [&text](int column, int row) {
    return column >= 0 && column < Columns && row >= 0 && row < Rows &&
           text[static_cast<std::size_t>(row) * Columns + column];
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
    FormulaTranslation t = TranslateFormula(input);
    if (!t.Translated) {
      plans[cell.Detail].Reason = t.Reason;
      continue;
    }
    translations.push_back(std::move(t));
    translated.push_back(cell.Detail);
    nodes.push_back({cell.Column, cell.Row, nullptr});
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
