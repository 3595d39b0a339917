// What a translated formula must be to go into a workbook, checked from its text alone.
#pragma once

#include <string>

#include "workbook/formula_translator.h"

// Empty when the translation is sound: a reason when not translated; otherwise a text
// within today's limits, with its quotes and parentheses balanced, no control characters,
// valid UTF-8, and references on the sheet (and on one of the file's sheets). Else what is
// wrong.
std::string FormulaTranslationProblem(const FormulaTranslation& t, int sheetRows, int sheets = 1);
