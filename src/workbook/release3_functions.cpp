// The @functions that release 3 and later added to the formula code (opcodes 7Bh and up).
//
// Every reader of these files agrees on the opcodes and argument counts below. The "pure"
// statistics leave labels out, as today's plain forms do; the others count them as 0, as
// the ...A forms do. Functions whose arguments or answers differ from today's equal, or
// that only the database functions' issue would bring, have no pattern: their formulas
// keep their values.
#include "workbook/release3_functions.h"

namespace {

using formula_binding::Atom;
using V = FormulaValue;

constexpr uint8_t FirstOwnOpcode = 0x7B;

constexpr FormulaFunction Functions[] = {
    {0x7B, "@SHEETS", 1, "i", V::Number, "SHEETS({0})", Atom},
    {0x7C, "@INFO", 1, "s", V::Branch, nullptr, Atom},
    {0x7D, "@SUMPRODUCT", ListArguments, "i", V::Number, "SUMPRODUCT({0*})", Atom},
    {0x7E, "@ISRANGE", 1, "v", V::Truth, nullptr, Atom},
    {0x83, "@TODAY", 0, "", V::Number, "TODAY()", Atom, nullptr, nullptr, true},
    {0x87, "@VARS", ListArguments, "i", V::Number, "VARA({0*})", Atom},
    {0x88, "@STDS", ListArguments, "i", V::Number, "STDEVA({0*})", Atom},
    {0x99, "@PUREAVG", ListArguments, "i", V::Number, "AVERAGE({0*})", Atom},
    {0x9A, "@PURECOUNT", ListArguments, "i", V::Number, "COUNT({0*})", Atom},
    {0x9B, "@PUREMAX", ListArguments, "i", V::Number, "MAX({0*})", Atom},
    {0x9C, "@PUREMIN", ListArguments, "i", V::Number, "MIN({0*})", Atom},
    {0x9D, "@PURESTD", ListArguments, "i", V::Number, "STDEVP({0*})", Atom},
    {0x9E, "@PUREVAR", ListArguments, "i", V::Number, "VARP({0*})", Atom},
    {0x9F, "@PURESTDS", ListArguments, "i", V::Number, "STDEV({0*})", Atom},
    {0xA0, "@PUREVARS", ListArguments, "i", V::Number, "VAR({0*})", Atom},
};

}  // namespace

const FormulaFunction* FindRelease3Function(uint8_t opcode) {
  if (opcode < FirstOwnOpcode) return FindFormulaFunction(opcode);
  for (const FormulaFunction& f : Functions) {
    if (f.Opcode == opcode) return &f;
  }
  return nullptr;
}
