// The @functions of worksheet formula code: opcode, argument count and today's formula.
#pragma once

#include <cstdint>

// An argument count byte follows the opcode: the function takes a list.
constexpr int ListArguments = -1;

// What a formula part gives, as far as the code itself tells.
enum class FormulaValue {
  Number,
  Text,
  Truth,   // 1 or 0 in the worksheet, TRUE or FALSE today
  Branch,  // one of its arguments, chosen (@IF, @CHOOSE)
};

// The pattern for one of FirstArgumentChoices where today's function answers it otherwise.
struct FormulaChoicePattern {
  const char* Choice;  // nullptr ends a list
  const char* Pattern;
};

// One @function and how today's formula writes it.
//
// Kinds has one letter per argument, the last repeated for a list:
//   n a number (a label cell counts as 0)    s a text
//   v a value of any kind, passed as it is   r a range (or a single cell)
//   c a condition (a label cell counts as 0) b a branch: the value the function gives
//   i an item of a list function: a value or a range, labels left to the function
// Pattern is the formula text with the arguments in braces:
//   {0}   argument 0 where any expression may stand (a function's argument)
//   {0a}  argument 0 as an operand: in parentheses unless it binds as tightly as a sign
//   {0+1} argument 0 plus 1 (a 0-based offset made 1-based), {0+1900} plus 1900, a
//         constant added up at once; {-0} argument 0 negated
//   {1*}  arguments 1 to the last, separated by commas
//   {1corner} the first cell of argument 1, a range (INDEX(...,1,1) of any other)
//   {glyphs} the 255 glyphs of code page 437 bytes 1 to 255 as a text constant
//   {matched} a database function's field values of the matching records, labels as 0,
//         as an array (the formula becomes an array formula), FALSE for the others
struct FormulaFunction {
  uint8_t Opcode;
  const char* Name;  // as the worksheet shows it, for messages
  int Arguments;     // fixed count, or ListArguments
  const char* Kinds;
  FormulaValue Gives;
  const char* Pattern;  // nullptr: no formula of today computes the same
  int Binding;          // how tightly the pattern's outermost operator binds (FormulaBinding)
  const char* Release2Pattern = nullptr;  // where release-2 files mean another function
  // When set, argument 0 must be one of these texts, separated by spaces (any case): the
  // ones for which today's function answers as the worksheet's does.
  const char* FirstArgumentChoices = nullptr;
  bool Volatile = false;  // gives another value at every recalculation
  const FormulaChoicePattern* ChoicePatterns = nullptr;  // ends with a nullptr Choice
};

// The precedence of today's operators, loosest first: how tightly a written part binds.
namespace formula_binding {
constexpr int Comparison = 1;
constexpr int Join = 2;
constexpr int Additive = 3;
constexpr int Multiplicative = 4;
constexpr int Power = 5;
constexpr int Sign = 6;
constexpr int Atom = 7;  // constants, references, calls, parenthesised parts
}  // namespace formula_binding

// The function of an opcode, or nullptr when the opcode is not a function.
const FormulaFunction* FindFormulaFunction(uint8_t opcode);
