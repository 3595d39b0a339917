// The worksheet's formulas as today's formulas, and why the others keep their stored value.
#include "workbook/sheet_formulas.h"

#include <vector>

#include "workbook/formula_cycles.h"
#include "workbook/formula_translator.h"
#include "workbook/label_prefix.h"
#include "worksheet/cell_store.h"

namespace {

constexpr int Columns = MaxColumn + 1;
constexpr int Rows = MaxRow + 1;

constexpr int32_t NoCell = -1;

// Where each written cell lies: its index into records.Cells, by row and column.
class WrittenCells {
 public:
  WrittenCells(const WorksheetRecords& records, const std::vector<uint32_t>& written)
      : records_(records), at_(static_cast<std::size_t>(Columns) * Rows, NoCell) {
    for (uint32_t index : written) {
      const SheetCell& cell = records.Cells[index];
      at_[static_cast<std::size_t>(cell.Row) * Columns + cell.Column] = static_cast<int32_t>(index);
    }
  }

  const SheetCell* At(int column, int row) const {
    if (column < 0 || column >= Columns || row < 0 || row >= Rows) return nullptr;
    int32_t index = at_[static_cast<std::size_t>(row) * Columns + column];
    return index == NoCell ? nullptr : &records_.Cells[index];
  }

  // A label, or a formula whose value is a text.
  bool HoldsText(int column, int row) const {
    const SheetCell* cell = At(column, row);
    return cell != nullptr && (cell->Kind == SheetCellKind::Label ||
                               (cell->Kind == SheetCellKind::Formula &&
                                records_.Formulas[cell->Detail].String.has_value()));
  }

  FormulaSheetCell Contents(int column, int row) const {
    using Kind = FormulaSheetCell::Kind;
    FormulaSheetCell out;
    const SheetCell* cell = At(column, row);
    if (cell == nullptr) return out;
    switch (cell->Kind) {
      case SheetCellKind::Blank: out.What = Kind::Blank; break;
      case SheetCellKind::Integer:
      case SheetCellKind::Number:
        out.What = Kind::Number;
        out.Number = cell->Value;
        break;
      case SheetCellKind::Label:
        out.What = Kind::Label;
        out.Label = LabelText(records_.Labels[cell->Detail]);
        break;
      case SheetCellKind::Formula: {
        const SheetFormula& formula = records_.Formulas[cell->Detail];
        out.What = Kind::Formula;
        out.Code = formula.Code.data();
        out.Size = formula.Code.size();
        out.TextResult = formula.String.has_value();
        break;
      }
    }
    return out;
  }

 private:
  const WorksheetRecords& records_;
  std::vector<int32_t> at_;
};

}  // namespace

std::vector<FormulaPlan> PlanFormulas(const WorksheetRecords& records,
                                      const std::vector<uint32_t>& written) {
  std::vector<FormulaPlan> plans(records.Formulas.size());
  WrittenCells cells(records, written);
  auto holdsText = [&cells](int column, int row) { return cells.HoldsText(column, row); };
  auto cellAt = [&cells](int column, int row) { return cells.Contents(column, row); };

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
    input.Release2 = records.Family == FileFamily::Release2;
    input.TextResult = formula.String.has_value();
    input.HoldsText = holdsText;
    input.CellAt = cellAt;
    FormulaTranslation t = TranslateFormula(input);
    if (!t.Translated) {
      plans[cell.Detail].Reason = t.Reason;
      continue;
    }
    translations.push_back(std::move(t));
    translated.push_back(cell.Detail);
    nodes.push_back({cell.Column, cell.Row, nullptr, t.Live});
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i].References = &translations[i].References;

  std::optional<FormulaLinks> links = FollowFormulaLinks(nodes);
  for (std::size_t i = 0; i < translations.size(); ++i) {
    FormulaPlan& plan = plans[translated[i]];
    if (!links) {
      plan.Reason = "the sheet's references are too many to check for cycles";
    } else if (links->OnCycle[i]) {
      plan.Reason = "the formula lies on a cycle of references";
    } else {
      plan.Text = std::move(translations[i].Text);
      plan.Live = links->Live[i];
      plan.Array = translations[i].Array;
    }
  }
  return plans;
}
