// A database function's criteria as a test of every record, for an array formula of today.
#pragma once

#include <string>
#include <vector>

#include "workbook/formula_translator.h"

// The arguments of @DSUM, @DAVG ... as the code gives them.
struct DatabaseCall {
  FormulaReference Input;     // field names in its first row, one record in each row below
  int Field = 0;              // the 0-based column of the field within Input
  FormulaReference Criteria;  // field names in its first row, criteria in the rows below
  int DepthAround = 0;        // levels of the formula the call stands in
};

struct DatabaseMatch {
  bool Translated = false;
  // IF(match,value): an array of the field's values (labels as 0) where a record matches
  // and its field is not blank, FALSE elsewhere; it needs an array formula.
  std::string Text;
  std::string Reason;                        // why there is none, when not Translated
  std::vector<FormulaReference> References;  // the cells the criteria's formulas read
  bool Live = false;                         // a criterion draws on the clock or on chance
};

// The worksheet's rules: each row of criteria below the names is one test, a record
// matching any; each cell of a row must hold for the record, a blank one always does. A
// number matches the field holding it, a label a label of the same text (any case; ? any one
// character, a last * the rest, a first ~ every label but those), and a formula whatever
// record makes it non-zero, its relative rows moving with the record.
DatabaseMatch MatchedValues(const DatabaseCall& call, const FormulaInput& sheet);
