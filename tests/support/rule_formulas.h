// A worksheet that shows the worksheet program's value rules where today's spreadsheets
// differ: database criteria, labels of no text, cells the file does not hold, results that
// are errors or texts. Each formula's value is worked out by hand from those rules.
#pragma once

#include <cstdint>
#include <vector>

#include "support/wks_builder.h"

struct RuleFormula {
  const char* Rule;
  std::vector<uint8_t> Code;  // absolute references only: it may stand in any cell
  char Kind;                  // 'n' a number, 'e' an error, 's' a text
  double Number = 0;
  const char* Text = nullptr;  // the text, or the error's name (nullptr: any error)
};

// The cells the formulas read: a database in D1:F9, its criteria in H1:N9, a label of no
// text in B20 (column A is left for the formulas).
void AddRuleCells(WksBuilder& sheet);

std::vector<RuleFormula> RuleFormulas();

// The stored value a formula of the kind gives: NA or ERR for an error named "#N/A" or not,
// the text mark for a text (a STRING record must follow), else stale, which no rule gives.
double RuleStoredValue(const RuleFormula& formula, double stale);
