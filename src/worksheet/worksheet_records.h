// A worksheet file's records as the workbook and the cell listing need them: the walk's
// cells with their 8-byte doubles, formats, widths and formula code, collected.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/file_family.h"
#include "worksheet/record_walk.h"

// One cell record on the sheet (rows 0..2047, columns 0..255), as the file holds it.
struct SheetCell {
  uint16_t Row = 0;
  uint16_t Column = 0;
  SheetCellKind Kind = SheetCellKind::Blank;
  uint8_t Format = 0xFF;  // the record's format byte
  uint8_t Sheet = 0;      // index into WorksheetRecords::Sheets (0 in a one-sheet file)
  uint32_t Detail = 0;    // index into Labels (Label) or Formulas (Formula)
  double Value = 0;       // INTEGER's integer, NUMBER's double, FORMULA's stored value
};

// How a formula's code holds its operands: release 2's references by offset and 8-byte
// constants, or release 3's by sheet, row and column with 10-byte (19h records) or 8-byte
// (28h records) constants and 2-byte or 4-byte packed numbers beside them.
enum class FormulaLayout : uint8_t { Release2, Release3Extended, Release3Double };

// What a FORMULA record holds beyond its stored value.
struct SheetFormula {
  std::vector<uint8_t> Code;          // the formula code bytes as stored
  std::optional<std::string> String;  // the text of the STRING record that follows it
  std::string KeptBecause;            // why the code is not to be translated (empty: it may be)
  FormulaLayout Layout = FormulaLayout::Release2;
};

// One sheet of a file of several (1-2-3 release 3 and later).
struct WorkbookSheet {
  std::string Name;                 // UTF-8, as the file names it ("A", "B" ... where not)
  std::optional<int> DefaultWidth;  // characters
  std::vector<std::pair<uint8_t, uint8_t>> ColumnWidths;  // (column, width), file order
};

// A cell's note (a comment in the workbook).
struct SheetNote {
  uint8_t Sheet = 0;
  uint16_t Row = 0;
  uint16_t Column = 0;
  std::string Text;  // UTF-8
};

// The skip factor word of one graph record, as its body holds it (none when the body ends
// before it: the program then keeps the value the earlier record left).
using GraphSkipWord = std::optional<uint16_t>;

struct WorksheetRecords {
  std::vector<SheetCell> Cells;     // in file order; a later record of an address wins
  std::vector<std::string> Labels;  // label texts with their prefix, code page 437
  std::vector<SheetFormula> Formulas;
  std::optional<uint8_t> DefaultFormat;                   // from the window record
  std::optional<int> DefaultWidth;                        // characters, from the window record
  std::vector<std::pair<uint8_t, uint8_t>> ColumnWidths;  // (column, width), file order
  // The skip words of the graph table's entries as the program fills it: [0] the current
  // graph, [n] named graph n (a 51st and later ones replace entry 50, as the program does).
  std::vector<GraphSkipWord> SkipWords{GraphSkipWord{}};
  int CellsOffSheet = 0;  // cell records for addresses outside the sheet, passed over
  std::string Refusal;    // "Not a worksheet", "Not a 1-2-3 worksheet (...)" for a file the
                          // program does not read: nothing else is read
  std::string Problem;    // why the records stop short of an EOF record, or empty
  FileFamily Family = FileFamily::NoBof;  // as the first record tells it
  uint16_t Version = 0;                   // the first record's version word
  std::vector<std::string> Notes;         // the walk's notes, each once
  // Files of several sheets (1-2-3 release 3 and later): each sheet, in order; empty for
  // a one-sheet file, whose cells are all on sheet 0.
  std::vector<WorkbookSheet> Sheets;
  bool TextsInUtf8 = false;  // Labels and formula texts are UTF-8, not code page 437
  uint8_t TextGroup = 1;     // the LMBCS group of the formulas' text constants
  std::vector<SheetNote> CellNotes;
};

// Collects the records a walk hands it. A batch command listens to the program's load with
// one, so it holds exactly the records the program read.
class RecordsCollector : public RecordVisitor {
 public:
  void Family(const FamilyTest& family) override;
  bool Cell(const WalkedCell& cell) override;
  void String(std::string_view text) override;
  void Window(std::optional<uint8_t> format, std::optional<int> width) override;
  void ColumnWidth(uint8_t column, uint8_t width) override;
  bool Graph(const WalkedGraph& graph) override;
  void CurrentGraphIs(int entry) override;
  void Note(const std::string& note) override;
  void End(const WalkEnd& end) override;

  WorksheetRecords Records;  // what was collected

 private:
  GraphSkipWord currentSkip_;  // what the program's CurrentGraph holds at 435-436
};

// The indexes of cells in row order, then column order (sheet by sheet in a file of
// several), each address once: its last record in the file, as every reader keeps it.
std::vector<uint32_t> CellsInRowOrder(const std::vector<SheetCell>& cells);

// The records of a worksheet file's bytes, walked alone (no program load beside it); the
// later releases' workbooks, which the program refuses, through WalkRelease3Records.
WorksheetRecords WalkWorksheetRecords(const std::vector<uint8_t>& bytes);
