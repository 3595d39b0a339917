// The @functions that release 3 and later added to the formula code (opcodes 7Bh and up).
#pragma once

#include <cstdint>

#include "workbook/formula_functions.h"

// The function of an opcode in the later releases' code: below 7Bh FindFormulaFunction's,
// from 7Bh on their own; nullptr when it is none.
const FormulaFunction* FindRelease3Function(uint8_t opcode);
