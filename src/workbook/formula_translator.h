// A FORMULA record's code (reverse Polish bytes) as the formula text of today's spreadsheets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "worksheet/worksheet_records.h"

// Today's limits on a formula.
constexpr std::size_t MaxFormulaText = 8192;  // characters, the leading "=" included
constexpr int MaxFormulaNesting = 64;         // levels of parentheses
constexpr std::size_t MaxTextConstant = 255;  // characters of a text constant
constexpr const char* FormulaTooLong = "the formula would be longer than today's 8,192 characters";
// No text of more bytes can be MaxFormulaText characters of UTF-8: parts that grow past it
// are given up at once.
constexpr std::size_t MaxFormulaBytes = 4 * MaxFormulaText;

// A cell of the sheet as a database function's criteria read it.
struct FormulaSheetCell {
  enum class Kind { Absent, Blank, Number, Label, Formula };
  Kind What = Kind::Absent;
  double Number = 0;              // a number's value
  std::string Label;              // a label's text without its prefix, code page 437
  const uint8_t* Code = nullptr;  // a formula's code
  std::size_t Size = 0;
  bool TextResult = false;  // a formula whose value is a text
};

struct FormulaInput {
  const uint8_t* Code = nullptr;  // the formula code as the record holds it
  std::size_t Size = 0;           // bytes of Code the record holds (every read stays inside)
  int Column = 0;                 // the formula's own cell, 0-based
  int Row = 0;
  int SheetRows = 2048;     // rows of the worksheet's format (relative rows wrap)
  bool Release2 = false;    // a release-2 file: 37h is @NOW, not @TODAY
  bool TextResult = false;  // the formula's value is a text (a STRING record follows)
  // A database criterion's formula, read for every record at once: a reference with a
  // relative row stands for this many rows, from the row it names down. 0: a cell's formula.
  int RecordRows = 0;
  int DepthAround = 0;  // levels of the formula a criterion's formula stands in (one stack)
  // Whether a cell holds a text (a label or a text formula): the worksheet counts such a
  // cell as 0 in arithmetic, today's spreadsheets do not. Empty: no cell holds a text.
  std::function<bool(int column, int row)> HoldsText;
  // What the sheet holds at a cell, for the database functions' criteria. Empty: nothing.
  std::function<FormulaSheetCell(int column, int row)> CellAt;
  // Files of several sheets (1-2-3 release 3 and later): how the code holds its operands,
  // the formula's own sheet, each sheet's name as the workbook names it (UTF-8), the LMBCS
  // group of its texts, and which cell of which sheet holds a text (in place of HoldsText).
  FormulaLayout Layout = FormulaLayout::Release2;
  int Sheet = 0;
  const std::vector<std::string>* SheetNames = nullptr;
  uint8_t TextGroup = 1;
  std::function<bool(int sheet, int column, int row)> SheetHoldsText;
};

// A cell or range the formula refers to, 0-based, first <= last.
struct FormulaReference {
  int FirstColumn = 0;
  int FirstRow = 0;
  int LastColumn = 0;
  int LastRow = 0;
  int FirstSheet = 0;  // both the formula's own sheet in a one-sheet file
  int LastSheet = 0;
};

struct FormulaTranslation {
  bool Translated = false;
  std::string Text;    // the formula of today, without the leading "="
  std::string Reason;  // why there is none, when not Translated ("@CELLPOINTER has ...")
  std::vector<FormulaReference> References;  // every reference, in the order of the code
  bool Live = false;   // draws on the clock or on chance: today's value is not the stored one
  bool Array = false;  // to be written as an array formula (its ranges compared cell by cell)
};

// Translates the formula code of the cell. A formula is Translated only when today's
// formula computes what the worksheet computes and fits today's limits; otherwise Reason
// says why, and the cell keeps its stored value.
FormulaTranslation TranslateFormula(const FormulaInput& input);
