// Which formulas of a sheet lie on a cycle of references (today's spreadsheets refuse them),
// and which draw on the clock or on chance, themselves or through the formulas they read.
#pragma once

#include <optional>
#include <vector>

#include "workbook/formula_translator.h"

// A formula's cell and what it refers to.
struct FormulaNode {
  int Column = 0;
  int Row = 0;
  const std::vector<FormulaReference>* References = nullptr;
  bool Live = false;  // draws on the clock or on chance itself
};

struct FormulaLinks {
  std::vector<bool> OnCycle;
  std::vector<bool> Live;  // itself, or a formula it reads, directly or not
};

// Both, for each formula (each cell at most once); none when the references are too many
// to follow (more than maxSteps links between formulas).
std::optional<FormulaLinks> FollowFormulaLinks(const std::vector<FormulaNode>& formulas,
                                               long maxSteps = 50'000'000);

// For each formula (each cell at most once), whether it lies on a cycle: it refers to
// itself, directly or through other formulas. None when the references are too many to
// follow (more than maxSteps links between formulas).
std::optional<std::vector<bool>> FormulasOnCycles(const std::vector<FormulaNode>& formulas,
                                                  long maxSteps = 50'000'000);
