// The worksheet's formulas as today's formulas, and why the others keep their stored value.
#include "workbook/sheet_formulas.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "workbook/formula_cycles.h"
#include "workbook/formula_translator.h"
#include "workbook/label_prefix.h"
#include "worksheet/cell_store.h"

namespace {

constexpr int Columns = MaxColumn + 1;
constexpr int Rows = MaxRow + 1;

constexpr int32_t NoCell = -1;
// Rows of one sheet in the cycle search's single column space: sheet n starts at n times it.
constexpr int SheetRowSpan = 1 << 16;

// Where each written cell lies: its index into records.Cells, by sheet, row and column. The
// first sheet's first 2048 rows (all of a WKS file) in a table; the rest, which a small
// hostile file could spread over 256 sheets of 65,536 rows, in a sorted list.
class WrittenCells {
 public:
  WrittenCells(const WorksheetRecords& records, const std::vector<uint32_t>& written)
      : records_(records), at_(static_cast<std::size_t>(Columns) * Rows, NoCell) {
    for (uint32_t index : written) {
      const SheetCell& cell = records.Cells[index];
      if (InTable(cell.Sheet, cell.Row)) {
        at_[static_cast<std::size_t>(cell.Row) * Columns + cell.Column] =
            static_cast<int32_t>(index);
      } else {
        others_.emplace_back(Key(cell.Sheet, cell.Column, cell.Row), index);
      }
    }
    std::sort(others_.begin(), others_.end());
  }

  const SheetCell* At(int sheet, int column, int row) const {
    if (sheet < 0 || column < 0 || column >= Columns || row < 0) return nullptr;
    if (InTable(sheet, row)) {
      int32_t index = at_[static_cast<std::size_t>(row) * Columns + column];
      return index == NoCell ? nullptr : &records_.Cells[index];
    }
    auto it = std::lower_bound(others_.begin(), others_.end(),
                               std::make_pair(Key(sheet, column, row), uint32_t{0}));
    if (it == others_.end() || it->first != Key(sheet, column, row)) return nullptr;
    return &records_.Cells[it->second];
  }
  const SheetCell* At(int column, int row) const {
    return row < Rows ? At(0, column, row) : nullptr;
  }

  // A label, or a formula whose value is a text.
  bool HoldsText(int column, int row) const { return HoldsText(0, column, row); }
  bool HoldsText(int sheet, int column, int row) const {
    const SheetCell* cell = At(sheet, column, row);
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
  static bool InTable(int sheet, int row) { return sheet == 0 && row < Rows; }
  static uint64_t Key(int sheet, int column, int row) {
    return static_cast<uint64_t>(sheet) << 32 | static_cast<uint64_t>(row) << 8 |
           static_cast<uint64_t>(column);
  }

  const WorksheetRecords& records_;
  std::vector<int32_t> at_;
  std::vector<std::pair<uint64_t, uint32_t>> others_;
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
  WrittenCells cells(records, written);
  auto holdsText = [&cells](int column, int row) { return cells.HoldsText(column, row); };
  auto cellAt = [&cells](int column, int row) { return cells.Contents(column, row); };
  auto sheetHoldsText = [&cells](int sheet, int column, int row) {
    return cells.HoldsText(sheet, column, row);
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
    input.Release2 = records.Family == FileFamily::Release2;
    input.TextResult = formula.String.has_value();
    input.HoldsText = holdsText;
    input.Layout = formula.Layout;
    if (formula.Layout == FormulaLayout::Release2) {
      input.CellAt = cellAt;
    } else {
      // The database functions' criteria are read on one sheet only: theirs stay values.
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
    bool live = t.Live;
    translations.push_back(std::move(t));
    translated.push_back(cell.Detail);
    nodes.push_back({cell.Column, cell.Row + cell.Sheet * SheetRowSpan, nullptr, live});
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
