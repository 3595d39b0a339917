// The @functions that release 3 and later added to the formula code (opcodes 7Bh and up).
#pragma once

#include <cstdint>
#include <string>

#include "workbook/formula_functions.h"

// The function of an opcode in the later releases' code: below 7Bh FindFormulaFunction's,
// from 7Bh on their own; nullptr when it is none.
const FormulaFunction* FindRelease3Function(uint8_t opcode);

// A function the code calls by its name (the name as the code holds it, its prefix and
// "(" included), for count arguments: nullptr when it has no equal today or does not take
// that many.
const FormulaFunction* FindRelease3FunctionByName(const std::string& name, int count);

// The name of a function called by name: the letters and digits before its "(", without
// the prefix the code puts before them.
std::string CalledFunctionName(const std::string& name);
