// The one walk over a worksheet file's records: each family's layouts (1-2-3 WKS and WK1,
// Symphony, Quattro Pro for DOS and its pages) decoded once, and handed to every reader of
// the file: the program's loader, the cell listing and the workbook.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/byte_stream.h"
#include "worksheet/file_family.h"

enum class SheetCellKind : uint8_t { Blank, Integer, Number, Label, Formula };

// One cell record, on the sheet (the walk passes over addresses outside it).
struct WalkedCell {
  SheetCellKind Kind = SheetCellKind::Blank;
  uint8_t Format = 0xFF;          // the record's format byte (0FFh, the default, where it has none)
  int16_t Row = 0;                // 0..2047
  int16_t Column = 0;             // 0..255
  double Value = 0;               // INTEGER's integer; NUMBER's and FORMULA's double as stored
  std::string_view Label;         // LABEL: the text with its prefix, code page 437
  std::span<const uint8_t> Code;  // FORMULA: its code as stored, when the record holds it
  const char* KeptBecause = nullptr;  // FORMULA: why its code is not to be translated
};

// One graph record as the graph table takes it.
struct WalkedGraph {
  int Entry = 0;                  // 0 the current graph, 1..50 a named graph's entry
  std::string_view StoredName;    // a named graph's name as the file stores it
  std::span<const uint8_t> Body;  // the graph body: ranges then settings (any length)
};

struct WalkEnd {
  std::string Refusal;  // "Not a worksheet", "Not a 1-2-3 worksheet (...)": nothing was read
  const char* Problem = nullptr;  // why the records stop short of an EOF record, or why the
                                  // file was refused; none when it was read whole
  bool StoppedByReader = false;   // a reader ended the walk (Problem: out of memory)
  int CellsOffSheet = 0;          // cell records outside the sheet, passed over
};

// What the walk hands on. A reader that cannot take a cell or a graph (false), or that says
// not to go on, ends the walk there, for want of memory: readers after it never see that
// record, so every reader holds the same records.
class RecordVisitor {
 public:
  virtual ~RecordVisitor() = default;
  virtual void Family(const FamilyTest&) {}  // once, before anything else
  virtual bool GoOn() { return true; }       // before each record: false ends the walk
  virtual void RecordStarted() {}            // after each record header
  virtual bool Cell(const WalkedCell&) { return true; }
  virtual void String(std::string_view) {}  // the text result of the formula just handed
  // The window record: the sheet's default format and column width, as far as it holds them.
  virtual void Window(std::optional<uint8_t> /*format*/, std::optional<int> /*width*/) {}
  virtual void ColumnWidth(uint8_t /*column*/, uint8_t /*width*/) {}
  virtual bool Graph(const WalkedGraph&) { return true; }
  virtual void CurrentGraphIs(int /*entry*/) {}  // Symphony: the named graph that is current
  virtual void Note(const std::string&) {}       // what was passed over or kept, each once
  virtual void End(const WalkEnd&) {}
};

// Walks the records of bytes, handing each to the readers in their order. Every read stays
// within the file; a damaged file gives what could be read, and the end says why it stopped.
void WalkRecords(ByteStream& bytes, const std::vector<RecordVisitor*>& readers);

// The texts of WalkEnd's Problem.
inline constexpr const char* ProblemNoEofRecord = "the file ends without its end record";
inline constexpr const char* ProblemCutRecord = "the file ends inside a record";
inline constexpr const char* ProblemBadLength = "a record length is out of range";
inline constexpr const char* ProblemReadFailed = "the file cannot be read";
// A reader stopped the walk: only the program's does, when its heap holds no more.
inline constexpr const char* ProblemOutOfMemory =
    "out of memory: the worksheet is only partly loaded";
// And of a refusal.
inline constexpr const char* ProblemWorksSpreadsheet = "a Works spreadsheet, not a 1-2-3 worksheet";
inline constexpr const char* ProblemOtherFamily = "a file of another family, not a 1-2-3 worksheet";
inline constexpr const char* ProblemNotAWorksheet = "not a worksheet";

// The notes of the walk (besides the one on a version word it does not know).
inline constexpr const char* NoteQuattroGraphs = "Quattro Pro graph settings are not read";
inline constexpr const char* NoteQuattroPages =
    "cells on Quattro Pro pages after the first are not read";
