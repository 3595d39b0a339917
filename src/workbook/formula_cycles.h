// Which formulas of a sheet lie on a cycle of references (today's spreadsheets refuse them).
#pragma once

#include <optional>
#include <vector>

#include "workbook/formula_translator.h"

// A formula's cell and what it refers to.
struct FormulaNode {
  int Column = 0;
  int Row = 0;
  const std::vector<FormulaReference>* References = nullptr;
};

// For each formula (each cell at most once), whether it lies on a cycle: it refers to
// itself, directly or through other formulas. None when the references are too many to
// follow (more than maxSteps links between formulas).
std::optional<std::vector<bool>> FormulasOnCycles(const std::vector<FormulaNode>& formulas,
                                                  long maxSteps = 50'000'000);
