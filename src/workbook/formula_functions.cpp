// The @functions of worksheet formula code: opcode, argument count and today's formula.
//
// Each pattern computes what the worksheet computes, in the worksheet's own argument order
// and conventions: 0-based offsets and selectors made 1-based, financial arguments reordered
// and the principal negated (today's functions give a payment as money going out), labels
// counted as 0 by the ...A forms, population variance and deviation, TRUNC for a fraction
// dropped toward zero, years counted from 1900.
//
// Where descriptions of the format disagree on an argument count, the table follows the
// December 1984 record summary and the February 1985 addendum; the comments name the
// other readings.
#include "workbook/formula_functions.h"

#include <array>

namespace {

using formula_binding::Additive;
using formula_binding::Atom;
using formula_binding::Multiplicative;
using V = FormulaValue;

// The contents of a cell the file does not hold are 0 to the worksheet; CELL gives nothing.
constexpr FormulaChoicePattern CellChoices[] = {
    {"contents", "IF(ISBLANK({1corner}),0,CELL({0},{1}))"},
    {nullptr, nullptr},
};

constexpr FormulaFunction Functions[] = {
    {0x1F, "@NA", 0, "", V::Number, "NA()", Atom},
    // One reader's table gives @ERR an argument; both 1984-85 documents list none.
    {0x20, "@ERR", 0, "", V::Number, "#VALUE!", Atom},
    {0x21, "@ABS", 1, "n", V::Number, "ABS({0})", Atom},
    // The worksheet drops the fraction toward zero; INT floors negative numbers.
    {0x22, "@INT", 1, "n", V::Number, "TRUNC({0})", Atom},
    {0x23, "@SQRT", 1, "n", V::Number, "SQRT({0})", Atom},
    {0x24, "@LOG", 1, "n", V::Number, "LOG10({0})", Atom},
    {0x25, "@LN", 1, "n", V::Number, "LN({0})", Atom},
    {0x26, "@PI", 0, "", V::Number, "PI()", Atom},
    {0x27, "@SIN", 1, "n", V::Number, "SIN({0})", Atom},
    {0x28, "@COS", 1, "n", V::Number, "COS({0})", Atom},
    {0x29, "@TAN", 1, "n", V::Number, "TAN({0})", Atom},
    {0x2A, "@ATAN2", 2, "nn", V::Number, "ATAN2({0},{1})", Atom},
    {0x2B, "@ATAN", 1, "n", V::Number, "ATAN({0})", Atom},
    {0x2C, "@ASIN", 1, "n", V::Number, "ASIN({0})", Atom},
    {0x2D, "@ACOS", 1, "n", V::Number, "ACOS({0})", Atom},
    {0x2E, "@EXP", 1, "n", V::Number, "EXP({0})", Atom},
    // The remainder takes the sign of the dividend; MOD takes the divisor's.
    {0x2F, "@MOD", 2, "nn", V::Number, "{0a}-{1a}*TRUNC({0a}/{1a})", Additive},
    {0x30, "@CHOOSE", ListArguments, "nb", V::Branch, "CHOOSE({0+1},{1*})", Atom},
    {0x31, "@ISNA", 1, "v", V::Truth, "ISNA({0})", Atom},
    // Missing from the 1984 summary's table, listed in the 1985 addendum.
    {0x32, "@ISERR", 1, "v", V::Truth, "ISERR({0})", Atom},
    // The worksheet's truth values are the numbers 1 and 0, and compare as numbers.
    {0x33, "@FALSE", 0, "", V::Number, "0", Atom},
    {0x34, "@TRUE", 0, "", V::Number, "1", Atom},
    {0x35, "@RAND", 0, "", V::Number, "RAND()", Atom, nullptr, nullptr, true},
    // Years count from 1900 (0 to 199); one program of today reads DATE's years below 100
    // through a two-digit window, so the year is written in full.
    {0x36, "@DATE", 3, "nnn", V::Number, "DATE({0+1900},{1},{2})", Atom},
    {0x37, "@TODAY", 0, "", V::Number, "TODAY()", Atom, "NOW()", nullptr, true},
    {0x38, "@PMT", 3, "nnn", V::Number, "PMT({1},{2},{-0})", Atom},
    {0x39, "@PV", 3, "nnn", V::Number, "PV({1},{2},{-0})", Atom},
    {0x3A, "@FV", 3, "nnn", V::Number, "FV({1},{2},{-0})", Atom},
    {0x3B, "@IF", 3, "cbb", V::Branch, "IF({0},{1},{2})", Atom},
    {0x3C, "@DAY", 1, "n", V::Number, "DAY({0})", Atom},
    {0x3D, "@MONTH", 1, "n", V::Number, "MONTH({0})", Atom},
    // The 1984 summary skips 3Eh and prints @ROUND there; the 1985 addendum has @YEAR.
    {0x3E, "@YEAR", 1, "n", V::Number, "YEAR({0})-1900", Additive},
    {0x3F, "@ROUND", 2, "nn", V::Number, "ROUND({0},{1})", Atom},
    {0x40, "@TIME", 3, "nnn", V::Number, "TIME({0},{1},{2})", Atom},
    {0x41, "@HOUR", 1, "n", V::Number, "HOUR({0})", Atom},
    {0x42, "@MINUTE", 1, "n", V::Number, "MINUTE({0})", Atom},
    {0x43, "@SECOND", 1, "n", V::Number, "SECOND({0})", Atom},
    // A blank cell is a number (0) to the worksheet.
    {0x44, "@ISNUMBER", 1, "v", V::Truth, "ISNONTEXT({0})", Atom},
    {0x45, "@ISSTRING", 1, "v", V::Truth, "ISTEXT({0})", Atom},
    {0x46, "@LENGTH", 1, "s", V::Number, "LEN({0})", Atom},
    {0x47, "@VALUE", 1, "s", V::Number, "VALUE({0})", Atom},
    {0x48, "@STRING", 2, "nn", V::Text, "FIXED({0},{1},TRUE)", Atom},
    {0x49, "@MID", 3, "snn", V::Text, "MID({0},{1+1},{2})", Atom},
    // Character codes are the worksheet's bytes, shown as code page 437 as labels are;
    // CHAR and CODE of today use another code page. A code of 256 or more is an error.
    {0x4A, "@CHAR", 1, "n", V::Text, "MID({glyphs},{0},1/({0a}<256))", Atom},
    {0x4B, "@CODE", 1, "s", V::Number, "FIND(LEFT({0},1),{glyphs})/(LEN({0})>0)", Multiplicative},
    {0x4C, "@FIND", 3, "ssn", V::Number, "FIND({0},{1},{2+1})-1", Additive},
    {0x4D, "@DATEVALUE", 1, "s", V::Number, "DATEVALUE({0})", Atom},
    {0x4E, "@TIMEVALUE", 1, "s", V::Number, "TIMEVALUE({0})", Atom},
    // Tells about the cell pointer of the running program: no cell to refer to.
    {0x4F, "@CELLPOINTER", 1, "s", V::Number, nullptr, Atom},
    {0x50, "@SUM", ListArguments, "i", V::Number, "SUM({0*})", Atom},
    {0x51, "@AVG", ListArguments, "i", V::Number, "AVERAGEA({0*})", Atom},
    {0x52, "@COUNT", ListArguments, "i", V::Number, "COUNTA({0*})", Atom},
    {0x53, "@MIN", ListArguments, "i", V::Number, "MINA({0*})", Atom},
    {0x54, "@MAX", ListArguments, "i", V::Number, "MAXA({0*})", Atom},
    {0x55, "@VLOOKUP", 3, "vrn", V::Branch, "VLOOKUP({0},{1},{2+1})", Atom},
    {0x56, "@NPV", 2, "nr", V::Number, "NPV({0},{1})", Atom},
    {0x57, "@VAR", ListArguments, "i", V::Number, "VARPA({0*})", Atom},
    {0x58, "@STD", ListArguments, "i", V::Number, "STDEVPA({0*})", Atom},
    {0x59, "@IRR", 2, "nr", V::Number, "IRR({1},{0})", Atom},
    {0x5A, "@HLOOKUP", 3, "vrn", V::Branch, "HLOOKUP({0},{1},{2+1})", Atom},
    // The database functions take three arguments in both 1984-85 documents; one reader
    // reads a count byte after them (its table is shared with later formats). The
    // criteria are written out record by record: today's D-functions read neither formula
    // criteria nor labels as 0.
    {0x5B, "@DSUM", 3, "rnr", V::Number, "SUM({matched})", Atom},
    {0x5C, "@DAVG", 3, "rnr", V::Number, "AVERAGE({matched})", Atom},
    {0x5D, "@DCOUNT", 3, "rnr", V::Number, "COUNT({matched})", Atom},
    {0x5E, "@DMIN", 3, "rnr", V::Number, "MIN({matched})", Atom},
    {0x5F, "@DMAX", 3, "rnr", V::Number, "MAX({matched})", Atom},
    {0x60, "@DVAR", 3, "rnr", V::Number, "VARP({matched})", Atom},
    {0x61, "@DSTD", 3, "rnr", V::Number, "STDEVP({matched})", Atom},
    // Three fixed arguments, column before row, as the 1985 addendum lists it; one reader
    // reads a count byte.
    {0x62, "@INDEX", 3, "rnn", V::Branch, "INDEX({0},{2+1},{1+1})", Atom},
    {0x63, "@COLS", 1, "r", V::Number, "COLUMNS({0})", Atom},
    {0x64, "@ROWS", 1, "r", V::Number, "ROWS({0})", Atom},
    {0x65, "@REPEAT", 2, "sn", V::Text, "REPT({0},{1})", Atom},
    {0x66, "@UPPER", 1, "s", V::Text, "UPPER({0})", Atom},
    {0x67, "@LOWER", 1, "s", V::Text, "LOWER({0})", Atom},
    {0x68, "@LEFT", 2, "sn", V::Text, "LEFT({0},{1})", Atom},
    {0x69, "@RIGHT", 2, "sn", V::Text, "RIGHT({0},{1})", Atom},
    {0x6A, "@REPLACE", 4, "snns", V::Text, "REPLACE({0},{1+1},{2},{3})", Atom},
    {0x6B, "@PROPER", 1, "s", V::Text, "PROPER({0})", Atom},
    // Two arguments as the 1985 addendum lists them; one reader says one. The other
    // attributes are answered in other words today (format codes, protection, prefix).
    {0x6C, "@CELL", 2, "sr", V::Branch, "CELL({0},{1})", Atom, nullptr,
     "address row col contents type", false, CellChoices},
    {0x6D, "@TRIM", 1, "s", V::Text, "TRIM({0})", Atom},
    {0x6E, "@CLEAN", 1, "s", V::Text, "CLEAN({0})", Atom},
    // The first cell of the range, as text or as a number.
    {0x6F, "@S", 1, "r", V::Text, "T(INDEX({0},1,1))", Atom},
    {0x70, "@N", 1, "r", V::Number, "N(INDEX({0},1,1))", Atom},
    {0x71, "@EXACT", 2, "ss", V::Truth, "EXACT({0},{1})", Atom},
    // Calls a program of the machine: nothing of today does that.
    {0x72, "@CALL", 1, "v", V::Number, nullptr, Atom},
    // One argument in the 1985 addendum; one reader says three.
    {0x73, "@@", 1, "s", V::Branch, "INDIRECT({0})", Atom},
    // The release-2 financial functions are in neither 1984-85 document; all readers
    // agree on three and four arguments but one, whose first table gives @TERM and
    // @CTERM one.
    {0x74, "@RATE", 3, "nnn", V::Number, "({0a}/{1a})^(1/{2a})-1", Additive},
    {0x75, "@TERM", 3, "nnn", V::Number, "NPER({1},{-0},0,{2})", Atom},
    {0x76, "@CTERM", 3, "nnn", V::Number, "NPER({0},0,{-2},{1})", Atom},
    {0x77, "@SLN", 3, "nnn", V::Number, "SLN({0},{1},{2})", Atom},
    {0x78, "@SYD", 4, "nnnn", V::Number, "SYD({0},{1},{2},{3})", Atom},
    {0x79, "@DDB", 4, "nnnn", V::Number, "DDB({0},{1},{2},{3})", Atom},
};

constexpr uint8_t FirstFunction = 0x1F;
constexpr uint8_t LastFunction = 0x79;

// The table by opcode, checked once against the list above.
const std::array<const FormulaFunction*, 256>& ByOpcode() {
  static const std::array<const FormulaFunction*, 256> table = [] {
    std::array<const FormulaFunction*, 256> t{};
    for (const FormulaFunction& f : Functions) t[f.Opcode] = &f;
    return t;
  }();
  return table;
}

}  // namespace

const FormulaFunction* FindFormulaFunction(uint8_t opcode) {
  if (opcode < FirstFunction || opcode > LastFunction) return nullptr;
  return ByOpcode()[opcode];
}
