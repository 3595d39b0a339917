// The worksheet file's records as the workbook needs them: doubles, formats, widths, formulas.
#include "workbook/worksheet_records.h"

#include <algorithm>
#include <cstring>

#include "workbook/release3_records.h"
#include "worksheet/cell_store.h"
#include "worksheet/file_family.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_body.h"
#include "worksheet/record_fields.h"
#include "worksheet/record_reader.h"
#include "worksheet/wks_records.h"

namespace {

using namespace wks;

constexpr int RecordHeaderBytes = 4;
constexpr std::size_t NoFormula = static_cast<std::size_t>(-1);
constexpr const char* QuattroFormulaReason = "Quattro Pro formula";

uint16_t Word(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

using Body = RecordBody;

struct Walk {
  WorksheetRecords Out;
  FileFamily Family = FileFamily::NoBof;
  int HeaderBytes = CellHeaderBytes;    // of a cell record in this family
  uint16_t Page = 0;                    // Quattro Pro notebooks: the page being read
  GraphSkipWord CurrentSkip;            // what the program's CurrentGraph holds at 435-436
  std::size_t LastFormula = NoFormula;  // the formula a STRING record may follow
  std::vector<std::string> GraphNames{std::string()};  // stored names, beside SkipWords
  std::optional<std::string> CurrentGraphName;         // Symphony's name of its current graph
};

bool IsQuattro(const Walk& walk) {
  return walk.Family == FileFamily::QuattroDos || walk.Family == FileFamily::QuattroDosPages;
}

// Symphony files carry the version word of 1-2-3 release 2 or one of their own.
bool MayHoldSymphonyRecords(const Walk& walk) {
  return walk.Family == FileFamily::Symphony || walk.Family == FileFamily::Release2;
}

// The cell header of records 12..16 (the caller checked the body holds it); false (nothing
// stored) for an address off the sheet.
bool StartCell(Walk& walk, const Body& body, SheetCellKind kind, SheetCell& cell) {
  CellHeaderFields header = DecodeCellHeader(walk.Family, body.Data);
  cell.Format = header.Format;
  cell.Column = static_cast<uint16_t>(header.Column);
  cell.Row = static_cast<uint16_t>(header.Row);
  cell.Kind = kind;
  if (cell.Row > MaxRow || cell.Column > MaxColumn) {
    ++walk.Out.CellsOffSheet;
    return false;
  }
  return true;
}

double DoubleAt(const Body& body, int offset) {
  double value;
  std::memcpy(&value, body.Data + offset, sizeof value);
  return value;
}

// Text up to the first zero byte, never beyond the body.
std::string TextAt(const Body& body, int offset) {
  const uint8_t* begin = body.Data + offset;
  const uint8_t* end = std::find(begin, body.Data + body.Length, 0);
  return std::string(begin, end);
}

std::string LabelText(const Walk& walk, const Body& body) {
  int header = walk.HeaderBytes;
  if (IsQuattro(walk)) return DecodeQuattroLabel(body.Data + header, body.Length - header);
  return TextAt(body, header);
}

void ReadCell(Walk& walk, const Body& body, uint16_t opcode) {
  const int header = walk.HeaderBytes;
  SheetCell cell;
  switch (opcode) {
    case BlankRecord:
      if (!body.Has(0, header) || !StartCell(walk, body, SheetCellKind::Blank, cell)) return;
      break;
    case IntegerRecord:
      if (!body.Has(0, header + IntegerBytes) ||
          !StartCell(walk, body, SheetCellKind::Integer, cell)) {
        return;
      }
      cell.Value = static_cast<int16_t>(body.WordAt(header));
      break;
    case NumberRecord:
      if (!body.Has(0, header + DoubleBytes) ||
          !StartCell(walk, body, SheetCellKind::Number, cell)) {
        return;
      }
      cell.Value = DoubleAt(body, header);
      break;
    case LabelRecord: {
      int least = IsQuattro(walk) ? header + 1 + PascalLengthBytes : header;
      if (!body.Has(0, least) || !StartCell(walk, body, SheetCellKind::Label, cell)) return;
      cell.Detail = static_cast<uint32_t>(walk.Out.Labels.size());
      walk.Out.Labels.push_back(LabelText(walk, body));
      break;
    }
    default: return;
  }
  walk.Out.Cells.push_back(cell);
}

void AddFormula(Walk& walk, SheetCell& cell, SheetFormula formula) {
  cell.Detail = static_cast<uint32_t>(walk.Out.Formulas.size());
  walk.Out.Formulas.push_back(std::move(formula));
  walk.Out.Cells.push_back(cell);
  walk.LastFormula = walk.Out.Cells.size() - 1;
}

// Quattro keeps a formula's references apart from its code: read as 1-2-3 code it would
// say something else, so the cell keeps the value stored before them.
void ReadQuattroFormula(Walk& walk, const Body& body) {
  SheetCell cell;
  if (!body.Has(0, walk.HeaderBytes + DoubleBytes) ||
      !StartCell(walk, body, SheetCellKind::Formula, cell)) {
    return;
  }
  cell.Value = DoubleAt(body, walk.HeaderBytes);
  SheetFormula formula;
  formula.KeptBecause = QuattroFormulaReason;
  AddFormula(walk, cell, std::move(formula));
}

// The code must lie within the record; a record that claims more keeps what it holds.
void ReadFormula(Walk& walk, const Body& body) {
  constexpr int CodeOffset = CellHeaderBytes + DoubleBytes + FormulaLengthBytes;
  SheetCell cell;
  if (!body.Has(0, CodeOffset) || !StartCell(walk, body, SheetCellKind::Formula, cell)) return;
  cell.Value = DoubleAt(body, CellHeaderBytes);
  int codeLength =
      std::clamp<int>(body.WordAt(CellHeaderBytes + DoubleBytes), 0, body.Length - CodeOffset);
  SheetFormula formula;
  formula.Code.assign(body.Data + CodeOffset, body.Data + CodeOffset + codeLength);
  AddFormula(walk, cell, std::move(formula));
}

// A STRING record gives its text to the formula of the same address just before it.
void ReadString(Walk& walk, const Body& body) {
  if (walk.LastFormula == NoFormula || !body.Has(0, CellHeaderBytes)) return;
  const SheetCell& cell = walk.Out.Cells[walk.LastFormula];
  if (body.WordAt(1) != cell.Column || body.WordAt(3) != cell.Row) return;
  walk.Out.Formulas[cell.Detail].String = TextAt(body, CellHeaderBytes);
}

void ReadWindow(Walk& walk, const Body& body) {
  if (body.Has(WindowFormatOffset, 1)) walk.Out.DefaultFormat = body.Data[WindowFormatOffset];
  if (body.Has(WindowWidthOffset, 2)) walk.Out.DefaultWidth = body.WordAt(WindowWidthOffset);
}

void ReadColumnWidth(Walk& walk, const Body& body) {
  if (!body.Has(0, ColumnWidthBytes)) return;
  uint16_t column = body.WordAt(0);
  if (column > static_cast<uint16_t>(MaxColumn)) return;
  walk.Out.ColumnWidths.emplace_back(static_cast<uint8_t>(column), body.Data[2]);
}

// The skip word at body offset 435 of a graph body starting at start; none when the body
// ends before it.
GraphSkipWord SkipWordOf(const Body& body, int start) {
  if (!body.Has(start + GraphSkipOffset, 2)) return std::nullopt;
  return body.WordAt(start + GraphSkipOffset);
}

// A name field as the program reads it: what the body does not hold reads as zero bytes.
std::string GraphNameOf(const Body& body) {
  uint8_t field[NameFieldBytes] = {};
  std::memcpy(field, body.Data, static_cast<std::size_t>(std::min(body.Length, NameFieldBytes)));
  return DecodeGraphName(field);
}

// The graph table as the program fills it: a named graph starts from the current graph's
// settings, and from the 51st on each one replaces entry 50.
void ReadGraph(Walk& walk, const Body& body, bool named) {
  auto& words = walk.Out.SkipWords;
  if (!named) {
    if (GraphSkipWord word = SkipWordOf(body, 0)) walk.CurrentSkip = word;
    words[0] = walk.CurrentSkip;
    return;
  }
  if (!body.Has(0, NameFieldBytes)) return;
  GraphSkipWord word = SkipWordOf(body, NameFieldBytes);
  if (!word) word = walk.CurrentSkip;
  if (words.size() <= static_cast<std::size_t>(MaxNamedGraphs)) {
    words.push_back(word);
    walk.GraphNames.push_back(GraphNameOf(body));
  } else {
    words[MaxNamedGraphs] = word;
    walk.GraphNames[MaxNamedGraphs] = GraphNameOf(body);
  }
}

// Symphony's graph settings sheet: its name and the 1-2-3 graph body, then settings of its
// own, which the program passes over; it enters the table as a named graph.
void ReadSymphonyGraph(Walk& walk, const Body& body) {
  Body shared = body;
  shared.Length = std::min(body.Length, NameFieldBytes + GraphRecordBytes);
  ReadGraph(walk, shared, true);
}

// Symphony names its current graph settings sheet: the current graph is the first entry of
// that name, as the program takes it.
void TakeSymphonyCurrentGraph(Walk& walk) {
  if (!walk.CurrentGraphName) return;
  for (std::size_t entry = 1; entry < walk.GraphNames.size(); ++entry) {
    if (walk.GraphNames[entry] == *walk.CurrentGraphName) {
      walk.Out.SkipWords[0] = walk.Out.SkipWords[entry];
      return;
    }
  }
}

void ReadQuattroPage(Walk& walk, const Body& body) {
  walk.Page = body.Has(0, 2) ? body.WordAt(0) : body.Data[0];
}

// A Quattro Pro file: its cells of the first page only, its formulas as their values; its
// graph records keep 1-2-3's layout only in part, so the program leaves them out.
void HandleQuattroRecord(Walk& walk, uint16_t opcode, const Body& body) {
  switch (opcode) {
    case BlankRecord:
    case IntegerRecord:
    case NumberRecord:
    case LabelRecord:
      if (walk.Page == 0) ReadCell(walk, body, opcode);
      break;
    case FormulaRecord:
      if (walk.Page == 0) ReadQuattroFormula(walk, body);
      break;
    case WindowRecord: ReadWindow(walk, body); break;
    case ColumnWidthRecord: ReadColumnWidth(walk, body); break;
    case QuattroPageStartRecord: ReadQuattroPage(walk, body); break;
    case QuattroPageEndRecord: walk.Page = 0; break;
    default: break;
  }
}

void HandleRecord(Walk& walk, uint16_t opcode, const Body& body) {
  std::size_t formulaBefore = walk.LastFormula;
  walk.LastFormula = NoFormula;
  if (IsQuattro(walk)) {
    HandleQuattroRecord(walk, opcode, body);
    return;
  }
  switch (opcode) {
    case BlankRecord:
    case IntegerRecord:
    case NumberRecord:
    case LabelRecord: ReadCell(walk, body, opcode); break;
    case FormulaRecord: ReadFormula(walk, body); break;
    case StringRecord:
      walk.LastFormula = formulaBefore;
      ReadString(walk, body);
      walk.LastFormula = NoFormula;
      break;
    case WindowRecord: ReadWindow(walk, body); break;
    case ColumnWidthRecord: ReadColumnWidth(walk, body); break;
    case GraphRecord: ReadGraph(walk, body, false); break;
    case NamedGraphRecord: ReadGraph(walk, body, true); break;
    case SymphonyGraphRecord:
      if (MayHoldSymphonyRecords(walk)) ReadSymphonyGraph(walk, body);
      break;
    case SymphonyGraphNameRecord:
      if (MayHoldSymphonyRecords(walk)) walk.CurrentGraphName = GraphNameOf(body);
      break;
    default: break;
  }
}

void NoteProblem(Walk& walk, const char* text) {
  if (walk.Out.Problem.empty()) walk.Out.Problem = text;
}

}  // namespace

WorksheetRecords WalkWorksheetRecords(const std::vector<uint8_t>& bytes) {
  Walk walk;
  const std::size_t size = bytes.size();
  FamilyTest family = TellFileFamily(bytes.data(), std::min(size, FamilyTestBytes));
  // The later releases' files the program refuses, the workbook reads.
  if (family.Family == FileFamily::Release3) return WalkRelease3Records(bytes);
  if (!family.Read) {
    walk.Out.Refusal = RefusalMessage(family);
    walk.Out.Problem = family.Family == FileFamily::WorksSpreadsheet ? ProblemWorksSpreadsheet
                                                                     : ProblemOtherFamily;
    return std::move(walk.Out);
  }
  walk.Family = family.Family;
  walk.HeaderBytes = CellHeaderBytesOf(family.Family);
  std::size_t at = 0;
  while (true) {
    if (at + RecordHeaderBytes > size) {
      NoteProblem(walk, at == size ? ProblemNoEofRecord : ProblemCutRecord);
      break;
    }
    uint16_t opcode = Word(bytes.data() + at);
    int length = static_cast<int16_t>(Word(bytes.data() + at + 2));
    at += RecordHeaderBytes;
    if (opcode == EofRecord) break;
    if (length == 0) continue;  // the zero bytes real files hold between records
    if (length < 0 || length > MaxRecordBody) {
      NoteProblem(walk, ProblemBadLength);
      break;
    }
    if (static_cast<std::size_t>(length) > size - at) {
      NoteProblem(walk, ProblemCutRecord);
      break;
    }
    HandleRecord(walk, opcode, Body{bytes.data() + at, length});
    at += static_cast<std::size_t>(length);
  }
  TakeSymphonyCurrentGraph(walk);
  return std::move(walk.Out);
}
