// The @functions that release 3 and later added to the formula code (opcodes 7Bh and up).
//
// Every reader of these files agrees on the opcodes and argument counts below. The "pure"
// statistics leave labels out, as today's plain forms do; the others count them as 0, as
// the ...A forms do. Functions whose arguments or answers differ from today's equal, and
// the database functions of these files (their criteria are read on one-sheet files only),
// have no pattern: their formulas keep their values.
#include "workbook/release3_functions.h"

#include <cctype>
#include <cstring>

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
    // Named, for the note on their cells; their values stay.
    {0x7F, "@DGET", ListArguments, "", V::Number, nullptr, Atom},
    {0x80, "@DQUERY", ListArguments, "", V::Number, nullptr, Atom},
    {0x81, "@COORD", 4, "nnnn", V::Text, nullptr, Atom},
    {0x84, "@VDB", ListArguments, "", V::Number, nullptr, Atom},
    {0x85, "@DVARS", ListArguments, "", V::Number, nullptr, Atom},
    {0x86, "@DSTDS", ListArguments, "", V::Number, nullptr, Atom},
    {0x89, "@D360", 2, "nn", V::Number, nullptr, Atom},
    {0x8D, "@WEEKDAY", 1, "n", V::Number, nullptr, Atom},
    {0x8E, "@DATEDIF", 3, "nns", V::Number, nullptr, Atom},
    {0x8F, "@RANK", ListArguments, "", V::Number, nullptr, Atom},
    {0x90, "@NUMBERSTRING", 2, "nn", V::Text, nullptr, Atom},
    {0x91, "@DATESTRING", 1, "n", V::Text, nullptr, Atom},
    {0x92, "@DECIMAL", 1, "s", V::Number, nullptr, Atom},
    {0x93, "@HEX", 1, "n", V::Text, nullptr, Atom},
    {0x94, "@DB", 4, "nnnn", V::Number, nullptr, Atom},
    {0x99, "@PUREAVG", ListArguments, "i", V::Number, "AVERAGE({0*})", Atom},
    {0x9A, "@PURECOUNT", ListArguments, "i", V::Number, "COUNT({0*})", Atom},
    {0x9B, "@PUREMAX", ListArguments, "i", V::Number, "MAX({0*})", Atom},
    {0x9C, "@PUREMIN", ListArguments, "i", V::Number, "MIN({0*})", Atom},
    {0x9D, "@PURESTD", ListArguments, "i", V::Number, "STDEVP({0*})", Atom},
    {0x9E, "@PUREVAR", ListArguments, "i", V::Number, "VARP({0*})", Atom},
    {0x9F, "@PURESTDS", ListArguments, "i", V::Number, "STDEV({0*})", Atom},
    {0xA0, "@PUREVARS", ListArguments, "i", V::Number, "VAR({0*})", Atom},
};

// Functions called by name, with the argument counts they take: only those that compute
// as today's of the same or another name do, on numbers.
struct NamedFunction {
  FormulaFunction Function;
  int Least;
  int Most;
};

constexpr NamedFunction ByName[] = {
    {{0x7A, "@SIGN", ListArguments, "n", V::Number, "SIGN({0*})", Atom}, 1, 1},
    {{0x7A, "@FACT", ListArguments, "n", V::Number, "FACT({0*})", Atom}, 1, 1},
    {{0x7A, "@EVEN", ListArguments, "n", V::Number, "EVEN({0*})", Atom}, 1, 1},
    {{0x7A, "@ODD", ListArguments, "n", V::Number, "ODD({0*})", Atom}, 1, 1},
    {{0x7A, "@COSH", ListArguments, "n", V::Number, "COSH({0*})", Atom}, 1, 1},
    {{0x7A, "@SINH", ListArguments, "n", V::Number, "SINH({0*})", Atom}, 1, 1},
    {{0x7A, "@TANH", ListArguments, "n", V::Number, "TANH({0*})", Atom}, 1, 1},
    {{0x7A, "@ACOSH", ListArguments, "n", V::Number, "ACOSH({0*})", Atom}, 1, 1},
    {{0x7A, "@ASINH", ListArguments, "n", V::Number, "ASINH({0*})", Atom}, 1, 1},
    {{0x7A, "@ATANH", ListArguments, "n", V::Number, "ATANH({0*})", Atom}, 1, 1},
    {{0x7A, "@DEGTORAD", ListArguments, "n", V::Number, "RADIANS({0*})", Atom}, 1, 1},
    {{0x7A, "@RADTODEG", ListArguments, "n", V::Number, "DEGREES({0*})", Atom}, 1, 1},
    {{0x7A, "@TRUNC", ListArguments, "n", V::Number, "TRUNC({0*})", Atom}, 1, 2},
};

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string CalledFunctionName(const std::string& name) {
  std::size_t end = name.find('(');
  if (end == std::string::npos) end = name.size();
  std::size_t begin = end;
  while (begin > 0 && IsNameCharacter(name[begin - 1])) --begin;
  std::string called = name.substr(begin, end - begin);
  for (char& c : called) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return called;
}

const FormulaFunction* FindRelease3FunctionByName(const std::string& name, int count) {
  std::string called = CalledFunctionName(name);
  for (const NamedFunction& f : ByName) {
    if (called == f.Function.Name + 1 && count >= f.Least && count <= f.Most) return &f.Function;
  }
  return nullptr;
}

const FormulaFunction* FindRelease3Function(uint8_t opcode) {
  if (opcode < FirstOwnOpcode) return FindFormulaFunction(opcode);
  for (const FormulaFunction& f : Functions) {
    if (f.Opcode == opcode) return &f;
  }
  return nullptr;
}
