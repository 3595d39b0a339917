// The worksheet file's records as the workbook needs them: doubles, formats, widths, formulas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/file_family.h"

enum class SheetCellKind : uint8_t { Blank, Integer, Number, Label, Formula };

// One cell record on the sheet (rows 0..2047, columns 0..255), as the file holds it.
struct SheetCell {
  uint16_t Row = 0;
  uint16_t Column = 0;
  SheetCellKind Kind = SheetCellKind::Blank;
  uint8_t Format = 0xFF;  // the record's format byte
  uint32_t Detail = 0;    // index into Labels (Label) or Formulas (Formula)
  double Value = 0;       // INTEGER's integer, NUMBER's double, FORMULA's stored value
};

// What a FORMULA record holds beyond its stored value.
struct SheetFormula {
  std::vector<uint8_t> Code;          // the formula code bytes as stored
  std::optional<std::string> String;  // the text of the STRING record that follows it
  std::string KeptBecause;            // why the code is not to be translated (empty: it may be)
};

// The skip factor word of one graph record, as its body holds it (none when the body ends
// before it: the program then keeps the value the earlier record left).
using GraphSkipWord = std::optional<uint16_t>;

struct WorksheetRecords {
  FileFamily Family = FileFamily::NoBof;  // as the first record tells it
  std::vector<SheetCell> Cells;           // in file order; a later record of an address wins
  std::vector<std::string> Labels;        // label texts with their prefix, code page 437
  std::vector<SheetFormula> Formulas;
  std::optional<uint8_t> DefaultFormat;                   // from the window record
  std::optional<int> DefaultWidth;                        // characters, from the window record
  std::vector<std::pair<uint8_t, uint8_t>> ColumnWidths;  // (column, width), file order
  // The skip words of the graph table's entries as the program fills it: [0] the current
  // graph, [n] named graph n (a 51st and later ones replace entry 50, as the program does).
  std::vector<GraphSkipWord> SkipWords{GraphSkipWord{}};
  int CellsOffSheet = 0;  // cell records for addresses outside the sheet, passed over
  std::string Refusal;    // "Not a 1-2-3 worksheet (...)" for a family the program does not
                          // read: nothing else is read
  std::string Problem;    // why the records stop short of an EOF record, or empty
};

// Walks the records of a worksheet file's bytes, of the families the program reads, as it
// reads them: a Quattro Pro file's cells of the first page, its formulas as their stored
// values; a Symphony file's cells as a 1-2-3 file's, its graph records in the graph table.
// Every read stays within the bytes; a damaged file gives what could be read, and Problem
// says why it stopped.
WorksheetRecords WalkWorksheetRecords(const std::vector<uint8_t>& bytes);
