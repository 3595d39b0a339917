// The records of 1-2-3 release 3 and later files (WK3, WK4, .123): every sheet's cells,
// names, column widths, notes and formulas, as the workbook takes them.
//
// All sheets share one stream of records; each cell record opens with its row (a word), its
// sheet and its column (a byte each).
#include "worksheet/release3_records.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "util/little_endian.h"
#include "util/lmbcs.h"
#include "util/packed_number.h"
#include "util/real80.h"
#include "worksheet/record_reader.h"

namespace {

constexpr int RecordHeaderBytes = 4;
constexpr int AddressBytes = 4;
constexpr int DoubleBytes = 8;
constexpr std::size_t NoFormula = static_cast<std::size_t>(-1);

constexpr int BofLastSheetOffset = 10;
constexpr int BofGroupOffset = 16;

constexpr uint16_t SheetNameStyle = 0x36B0;
constexpr int LayoutWidthOffset = 4;
constexpr int WidthPairsOffset = 4;

// Byte 7 of a result whose exponent word is FFFFh: what the cell holds.
constexpr uint16_t SpecialExponentWord = 0xFFFF;
constexpr uint8_t BlankResult = 0x00;
constexpr uint8_t ErrResult = 0xC0;
constexpr uint8_t NaResult = 0xD0;
constexpr uint8_t TextResult = 0xE0;

constexpr const char* NoteUnknownFormats =
    "cells of a number format no reader knows are in General";
constexpr const char* NoteAfterEof =
    "the formatting after the worksheet's end record is not read: the cells it formats are in "
    "General";
constexpr const char* NoteTextCut =
    "a text's last character runs past the text's end; it is shown as \xEF\xBF\xBD";
constexpr const char* NoteUnknownCharacters =
    "characters of no known character set are shown as \xEF\xBF\xBD";

uint16_t Word(const uint8_t* b) { return LittleEndianWord(b); }

// The values a cell or a stored result takes when it is no number: the error kinds the
// workbook writes as =NA() and =#VALUE!.
double NotAvailableValue() { return -std::numeric_limits<double>::infinity(); }
double ErrorValue() { return std::numeric_limits<double>::quiet_NaN(); }
double TextResultValue() {
  const uint64_t bits = 0x7FF8000000000000ULL;  // the mark of a text result, as in WKS files
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// One record's body: every field read through it stays inside the body.
struct Body {
  const uint8_t* Data = nullptr;
  int Length = 0;
  bool Has(int offset, int count) const { return offset >= 0 && offset + count <= Length; }
  uint16_t WordAt(int offset) const { return Word(Data + offset); }
};

// The format bytes of one row's cells, column by column from column A.
using RowFormats = std::vector<uint8_t>;

struct Walk {
  WorksheetRecords Out;
  std::map<uint32_t, RowFormats> Formats;  // by sheet and row (FormatKey)
  uint8_t DefaultGroup = 1;
  std::size_t LastFormula = NoFormula;  // the cell a 1Ah record may give its text to
  int CellsBeyondSheets = 0;
  bool Refused = false;
};

void NoteOnce(Walk& walk, const std::string& note) {
  std::vector<std::string>& notes = walk.Out.Notes;
  if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
}

// Text from offset up to its zero byte or the body's end, as UTF-8.
std::string TextAt(Walk& walk, const Body& body, int offset) {
  if (offset >= body.Length) return "";
  const uint8_t* begin = body.Data + offset;
  const uint8_t* end = std::find(begin, body.Data + body.Length, 0);
  LmbcsText text = LmbcsToUtf8(begin, static_cast<std::size_t>(end - begin), walk.DefaultGroup);
  if (text.RunsPastEnd) NoteOnce(walk, NoteTextCut);
  if (text.Unknown > 0) NoteOnce(walk, NoteUnknownCharacters);
  return std::move(text.Utf8);
}

// The address opening a cell record; false (nothing stored) when the body is too short or
// the sheet lies beyond the file's sheets.
bool StartCell(Walk& walk, const Body& body, int least, SheetCellKind kind, SheetCell& cell) {
  if (!body.Has(0, AddressBytes + least)) return false;
  cell.Row = body.WordAt(0);
  cell.Sheet = body.Data[2];
  cell.Column = body.Data[3];
  cell.Kind = kind;
  if (cell.Sheet >= walk.Out.Sheets.size()) {
    ++walk.CellsBeyondSheets;
    return false;
  }
  return true;
}

void Store(Walk& walk, const SheetCell& cell) { walk.Out.Cells.push_back(cell); }

// A 10-byte value: a number, or the ERR, NA or text mark of an exponent word of FFFFh. A
// blank mark reads as 0, which is also how one writer of these files stores the number 0.
double ExtendedValue(const uint8_t* bytes) {
  if (Real80ExponentWord(bytes) != SpecialExponentWord) return Real80ToDouble(bytes);
  switch (bytes[7]) {
    case BlankResult: return 0;
    case NaResult: return NotAvailableValue();
    case TextResult: return TextResultValue();
    case ErrResult:
    default: return ErrorValue();
  }
}

double DoubleAt(const Body& body, int offset) {
  double value;
  std::memcpy(&value, body.Data + offset, sizeof value);
  return value;
}

void ReadErr(Walk& walk, const Body& body, bool notAvailable) {
  SheetCell cell;
  if (!StartCell(walk, body, 0, SheetCellKind::Number, cell)) return;
  cell.Value = notAvailable ? NotAvailableValue() : ErrorValue();
  Store(walk, cell);
}

void ReadErrCell(Walk& walk, const Body& body) { ReadErr(walk, body, false); }
void ReadNaCell(Walk& walk, const Body& body) { ReadErr(walk, body, true); }

void ReadLabel(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, 0, SheetCellKind::Label, cell)) return;
  cell.Detail = static_cast<uint32_t>(walk.Out.Labels.size());
  walk.Out.Labels.push_back(TextAt(walk, body, AddressBytes));
  Store(walk, cell);
}

void ReadExtended(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, Real80Bytes, SheetCellKind::Number, cell)) return;
  cell.Value = ExtendedValue(body.Data + AddressBytes);
  // The text mark belongs to formulas; in a number cell it says nothing.
  if (Real80ExponentWord(body.Data + AddressBytes) == SpecialExponentWord &&
      body.Data[AddressBytes + 7] == TextResult) {
    cell.Value = ErrorValue();
  }
  Store(walk, cell);
}

void ReadSmall(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, 2, SheetCellKind::Number, cell)) return;
  cell.Value = SmallPackedToDouble(body.WordAt(AddressBytes));
  Store(walk, cell);
}

void ReadPacked(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, 4, SheetCellKind::Number, cell)) return;
  uint32_t word = body.WordAt(AddressBytes) | static_cast<uint32_t>(body.WordAt(6)) << 16;
  cell.Value = PackedToDouble(word);
  Store(walk, cell);
}

void ReadDouble(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, DoubleBytes, SheetCellKind::Number, cell)) return;
  cell.Value = DoubleAt(body, AddressBytes);
  Store(walk, cell);
}

// The code runs from after the result to the record's end: no length word says otherwise.
void AddFormula(Walk& walk, SheetCell& cell, const Body& body, int codeOffset,
                FormulaLayout layout) {
  SheetFormula formula;
  formula.Code.assign(body.Data + codeOffset, body.Data + body.Length);
  formula.Layout = layout;
  cell.Detail = static_cast<uint32_t>(walk.Out.Formulas.size());
  walk.Out.Formulas.push_back(std::move(formula));
  Store(walk, cell);
  walk.LastFormula = walk.Out.Cells.size() - 1;
}

void ReadFormula(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, Real80Bytes, SheetCellKind::Formula, cell)) return;
  cell.Value = ExtendedValue(body.Data + AddressBytes);
  AddFormula(walk, cell, body, AddressBytes + Real80Bytes, FormulaLayout::Release3Extended);
}

void ReadDoubleFormula(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, DoubleBytes, SheetCellKind::Formula, cell)) return;
  cell.Value = DoubleAt(body, AddressBytes);
  AddFormula(walk, cell, body, AddressBytes + DoubleBytes, FormulaLayout::Release3Double);
}

// The text result of the formula of the same cell just before it.
void ReadFormulaString(Walk& walk, const Body& body, std::size_t formulaBefore) {
  if (formulaBefore == NoFormula || !body.Has(0, AddressBytes)) return;
  const SheetCell& cell = walk.Out.Cells[formulaBefore];
  if (body.WordAt(0) != cell.Row || body.Data[2] != cell.Sheet || body.Data[3] != cell.Column) {
    return;
  }
  walk.Out.Formulas[cell.Detail].String = TextAt(walk, body, AddressBytes);
}

void ReadNote(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!StartCell(walk, body, 0, SheetCellKind::Blank, cell)) return;
  walk.Out.CellNotes.push_back({cell.Sheet, cell.Row, cell.Column, TextAt(walk, body, 4)});
}

// Both sheet name records: the style sub-type 36B0h, the sheet (a word, or a byte and a
// zero byte), the name.
void ReadSheetName(Walk& walk, const Body& body) {
  if (!body.Has(0, 4) || body.WordAt(0) != SheetNameStyle) return;
  uint16_t sheet = body.WordAt(2);
  if (sheet >= walk.Out.Sheets.size()) return;
  std::string name = TextAt(walk, body, 4);
  if (!name.empty()) walk.Out.Sheets[sheet].Name = std::move(name);
}

void ReadSheetLayout(Walk& walk, const Body& body) {
  if (!body.Has(0, LayoutWidthOffset + 1) || body.Data[0] >= walk.Out.Sheets.size()) return;
  int width = body.Data[LayoutWidthOffset];
  if (width > 0) walk.Out.Sheets[body.Data[0]].DefaultWidth = width;
}

// Widths of the sheet's first window only: another window's are its own view of them.
void ReadColumnWidths(Walk& walk, const Body& body) {
  if (!body.Has(0, WidthPairsOffset) || body.Data[0] >= walk.Out.Sheets.size()) return;
  if (body.Data[1] != 0) return;
  auto& widths = walk.Out.Sheets[body.Data[0]].ColumnWidths;
  for (int at = WidthPairsOffset; body.Has(at, 2); at += 2) {
    widths.emplace_back(body.Data[at], body.Data[at + 1]);
  }
}

// Format records: a sheet byte, a kind byte and a row word, then for kind 0 the row's cell
// formats in runs from column A (4 bytes each, a repeat byte after them when bit 7 of the
// fourth is set; byte 0 is the format byte of release 2's cells), for kind 2 the sheet and
// row whose formats this row repeats. Other kinds say nothing of the cells.
constexpr uint8_t FormatRuns = 0;
constexpr uint8_t FormatRepeatRow = 2;
constexpr int FormatBytes = 4;
constexpr uint8_t RepeatFollows = 0x80;
constexpr int Columns = 256;
constexpr uint8_t FormatClassMask = 0x70;

uint32_t FormatKey(uint8_t sheet, uint16_t row) { return static_cast<uint32_t>(sheet) << 16 | row; }

RowFormats FormatRunsOf(const Body& body) {
  RowFormats formats;
  for (int at = 4; body.Has(at, FormatBytes) && formats.size() < Columns;) {
    uint8_t format = body.Data[at];
    std::size_t count = 1;
    if ((body.Data[at + 3] & RepeatFollows) != 0) {
      if (!body.Has(at + FormatBytes, 1)) break;
      count = body.Data[at + FormatBytes] + 1u;
      at += 1;
    }
    at += FormatBytes;
    formats.insert(formats.end(), std::min(count, Columns - formats.size()), format);
  }
  return formats;
}

void ReadFormat(Walk& walk, const Body& body) {
  if (!body.Has(0, 4)) return;
  uint32_t key = FormatKey(body.Data[0], body.WordAt(2));
  if (body.Data[1] == FormatRuns) {
    walk.Formats[key] = FormatRunsOf(body);
  } else if (body.Data[1] == FormatRepeatRow && body.Has(4, 4)) {
    auto source = walk.Formats.find(FormatKey(body.Data[4], body.WordAt(6)));
    if (source != walk.Formats.end()) walk.Formats[key] = RowFormats(source->second);
  }
}

// Classes 5 and 6 of the format byte have no known meaning: General, said once.
void ApplyFormats(Walk& walk) {
  if (walk.Formats.empty()) return;
  for (SheetCell& cell : walk.Out.Cells) {
    auto row = walk.Formats.find(FormatKey(cell.Sheet, cell.Row));
    if (row == walk.Formats.end() || cell.Column >= row->second.size()) continue;
    cell.Format = row->second[cell.Column];
    uint8_t formatClass = cell.Format & FormatClassMask;
    if (formatClass == 0x50 || formatClass == 0x60) NoteOnce(walk, NoteUnknownFormats);
  }
}

void ReadPassword(Walk& walk, const Body&) { walk.Refused = true; }

using Handler = void (*)(Walk&, const Body&);

struct RecordKind {
  uint16_t Opcode;
  Handler Read;
};

constexpr RecordKind RecordKinds[] = {
    {0x0002, ReadPassword},      {0x0006, ReadSheetLayout}, {0x0007, ReadColumnWidths},
    {0x0013, ReadFormat},        {0x0014, ReadErrCell},     {0x0015, ReadNaCell},
    {0x0016, ReadLabel},         {0x0017, ReadExtended},    {0x0018, ReadSmall},
    {0x0019, ReadFormula},       {0x001B, ReadSheetName},   {0x0023, ReadSheetName},
    {0x0025, ReadPacked},        {0x0026, ReadNote},        {0x0027, ReadDouble},
    {0x0028, ReadDoubleFormula},
};

constexpr uint16_t FormulaStringRecord = 0x001A;
constexpr uint16_t EofRecord = 0x0001;

void HandleRecord(Walk& walk, uint16_t opcode, const Body& body) {
  std::size_t formulaBefore = walk.LastFormula;
  walk.LastFormula = NoFormula;
  if (opcode == FormulaStringRecord) return ReadFormulaString(walk, body, formulaBefore);
  for (const RecordKind& kind : RecordKinds) {
    if (kind.Opcode == opcode) return kind.Read(walk, body);
  }
}

void StartSheets(Walk& walk, const Body& bof) {
  int sheets = bof.Has(BofLastSheetOffset, 1) ? bof.Data[BofLastSheetOffset] + 1 : 1;
  if (bof.Has(BofGroupOffset, 1)) walk.DefaultGroup = bof.Data[BofGroupOffset];
  walk.Out.TextGroup = walk.DefaultGroup;
  for (int s = 0; s < sheets; ++s) walk.Out.Sheets.push_back({DefaultSheetName(s), {}, {}});
}

void NoteProblem(Walk& walk, const char* text) {
  if (walk.Out.Problem.empty()) walk.Out.Problem = text;
}

void NoteCellsBeyondSheets(Walk& walk) {
  int n = walk.CellsBeyondSheets;
  if (n == 0) return;
  std::size_t sheets = walk.Out.Sheets.size();
  walk.Out.Notes.push_back(std::to_string(n) + (n == 1 ? " cell record" : " cell records") +
                           " on sheets beyond the file's " + std::to_string(sheets) +
                           (sheets == 1 ? " sheet" : " sheets") + " passed over");
}

}  // namespace

std::string DefaultSheetName(int index) {
  std::string name;
  if (index >= 26) name += static_cast<char>('A' + index / 26 - 1);
  name += static_cast<char>('A' + index % 26);
  return name;
}

WorksheetRecords WalkRelease3Records(const std::vector<uint8_t>& bytes) {
  Walk walk;
  walk.Out.TextsInUtf8 = true;
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  bool first = true;
  while (true) {
    if (at + RecordHeaderBytes > size) {
      NoteProblem(walk, at == size ? ProblemNoEofRecord : ProblemCutRecord);
      break;
    }
    uint16_t opcode = Word(bytes.data() + at);
    std::size_t length = Word(bytes.data() + at + 2);
    at += RecordHeaderBytes;
    if (length > size - at) {
      NoteProblem(walk, ProblemCutRecord);
      break;
    }
    Body body{bytes.data() + at, static_cast<int>(length)};
    at += length;
    if (first) {
      StartSheets(walk, body);
      first = false;
      continue;
    }
    if (opcode == EofRecord) {
      if (at < size) NoteOnce(walk, NoteAfterEof);
      break;
    }
    HandleRecord(walk, opcode, body);
    if (walk.Refused) {
      WorksheetRecords refused;
      refused.Refusal = RefusalPassword;
      refused.Problem = ProblemOtherFamily;
      return refused;
    }
  }
  ApplyFormats(walk);
  NoteCellsBeyondSheets(walk);
  return std::move(walk.Out);
}
