// The one walk over a worksheet file's records.
#include "worksheet/record_walk.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "util/little_endian.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_fields.h"
#include "worksheet/wks_records.h"

namespace {

using namespace wks;

constexpr int RecordHeaderBytes = 4;
constexpr int FormulaValueEnd = CellHeaderBytes + DoubleBytes;
constexpr int FormulaCodeOffset = FormulaValueEnd + FormulaLengthBytes;
constexpr const char* QuattroFormulaReason = "Quattro Pro formula";
constexpr const char* CutCodeReason = "its code runs past the end of its record";

// One record's body: every field read through it stays inside the body.
struct Body {
  const uint8_t* Data = nullptr;
  int Length = 0;
  bool Has(int offset, int count) const { return offset >= 0 && offset + count <= Length; }
  uint16_t WordAt(int offset) const { return LittleEndianWord(Data + offset); }
};

// What the walk keeps from record to record.
class Walk {
 public:
  explicit Walk(const std::vector<RecordVisitor*>& readers) : readers_(readers) {}

  void Run(ByteStream& bytes);

 private:
  bool IsQuattro() const {
    return family_ == FileFamily::QuattroDos || family_ == FileFamily::QuattroDosPages;
  }
  // Symphony files carry the version word of 1-2-3 release 2 or one of their own.
  bool MayHoldSymphonyRecords() const {
    return family_ == FileFamily::Symphony || family_ == FileFamily::Release2;
  }

  bool StartFamily(ByteStream& bytes);
  void ReadRecords(ByteStream& bytes);
  bool GoOn();
  bool HandleRecord(uint16_t opcode, const Body& body);
  bool HandleQuattroRecord(uint16_t opcode, const Body& body);
  bool StartCell(const Body& body, SheetCellKind kind, int least, WalkedCell& cell);
  bool ReadCell(uint16_t opcode, const Body& body);
  bool ReadLabel(const Body& body, WalkedCell& cell);
  bool ReadFormula(const Body& body);
  bool ReadQuattroFormula(const Body& body);
  void ReadString(const Body& body);
  void ReadWindow(const Body& body);
  void ReadColumnWidth(const Body& body);
  bool ReadGraph(const Body& body, bool named);
  void ReadQuattroPage(const Body& body);
  void TakeSymphonyCurrentGraph();
  void StopForReader();
  void NoteKeptRecords();
  bool HandCell(const WalkedCell& cell);
  void Note(const std::string& text);
  void Finish();

  const std::vector<RecordVisitor*>& readers_;
  WalkEnd end_;
  FileFamily family_ = FileFamily::NoBof;
  int headerBytes_ = CellHeaderBytes;  // of a cell record in this family
  uint16_t page_ = 0;                  // Quattro Pro notebooks: the page being read
  bool formulaBefore_ = false;         // the record before was a formula handed on
  int16_t formulaRow_ = 0;             // and its address, for a STRING record after it
  int16_t formulaColumn_ = 0;
  std::string label_;  // a Quattro label put together
  int namedGraphs_ = 0;
  std::array<std::string, MaxNamedGraphs + 1> graphNames_;  // stored names, by entry
  bool hasCurrentGraphName_ = false;                        // Symphony names its current graph
  std::string currentGraphName_;
  std::vector<std::string> notes_;
  int formulasCut_ = 0;  // formulas whose code runs past their record: kept as their values
  int longLabels_ = 0;   // labels longer than the program keeps
};

void Walk::Note(const std::string& text) {
  if (std::find(notes_.begin(), notes_.end(), text) != notes_.end()) return;
  notes_.push_back(text);
  for (RecordVisitor* reader : readers_) reader->Note(text);
}

bool Walk::HandCell(const WalkedCell& cell) {
  for (RecordVisitor* reader : readers_) {
    if (!reader->Cell(cell)) return false;
  }
  return true;
}

// The cell header, once the body holds least bytes; false (nothing handed) for a short
// record or an address off the sheet.
bool Walk::StartCell(const Body& body, SheetCellKind kind, int least, WalkedCell& cell) {
  if (!body.Has(0, least)) return false;
  CellHeaderFields header = DecodeCellHeader(family_, body.Data);
  if (!IsValidCellAddress(header.Row, header.Column)) {
    ++end_.CellsOffSheet;
    return false;
  }
  cell.Kind = kind;
  cell.Format = header.Format;
  cell.Row = header.Row;
  cell.Column = header.Column;
  return true;
}

double DoubleAt(const Body& body, int offset) {
  double value;
  std::memcpy(&value, body.Data + offset, sizeof value);
  return value;
}

// Text up to its first zero byte, or to the end of the body when it has none.
std::string_view TextAt(const Body& body, int offset) {
  const uint8_t* begin = body.Data + offset;
  const uint8_t* end = std::find(begin, body.Data + body.Length, 0);
  return std::string_view(reinterpret_cast<const char*>(begin),
                          static_cast<std::size_t>(end - begin));
}

// A 1-2-3 label: the header, then the text and its terminating zero. A record too short to
// hold both is no label.
bool Walk::ReadLabel(const Body& body, WalkedCell& cell) {
  int header = headerBytes_;
  if (IsQuattro()) {
    if (!StartCell(body, SheetCellKind::Label, header + 1 + PascalLengthBytes, cell)) return false;
    label_ = DecodeQuattroLabel(body.Data + header, body.Length - header);
    cell.Label = label_;
  } else {
    if (!StartCell(body, SheetCellKind::Label, header + 1, cell)) return false;
    cell.Label = TextAt(body, header);
  }
  if (cell.Label.size() > MaxTextLength) ++longLabels_;
  return true;
}

// False when a reader could not take the cell.
bool Walk::ReadCell(uint16_t opcode, const Body& body) {
  const int header = headerBytes_;
  WalkedCell cell;
  switch (opcode) {
    case BlankRecord:
      if (!StartCell(body, SheetCellKind::Blank, header, cell)) return true;
      break;
    case IntegerRecord:
      if (!StartCell(body, SheetCellKind::Integer, header + IntegerBytes, cell)) return true;
      cell.Value = LittleEndianInt16(body.Data + header);
      break;
    case NumberRecord:
      if (!StartCell(body, SheetCellKind::Number, header + DoubleBytes, cell)) return true;
      cell.Value = DoubleAt(body, header);
      break;
    case LabelRecord:
      if (!ReadLabel(body, cell)) return true;
      break;
    default: return true;
  }
  return HandCell(cell);
}

// The stored value is kept whenever the record holds it; the code only when it lies whole
// within the record (1-2-3 writes up to 2048 bytes of it).
bool Walk::ReadFormula(const Body& body) {
  WalkedCell cell;
  if (!StartCell(body, SheetCellKind::Formula, FormulaValueEnd, cell)) return true;
  cell.Value = DoubleAt(body, CellHeaderBytes);
  int codeLength = body.Has(FormulaValueEnd, FormulaLengthBytes)
                       ? LittleEndianInt16(body.Data + FormulaValueEnd)
                       : -1;
  if (codeLength >= 0 && body.Has(FormulaCodeOffset, codeLength)) {
    cell.Code = std::span<const uint8_t>(body.Data + FormulaCodeOffset,
                                         static_cast<std::size_t>(codeLength));
  } else {
    cell.KeptBecause = CutCodeReason;
    ++formulasCut_;
  }
  if (!HandCell(cell)) return false;
  formulaBefore_ = true;
  formulaRow_ = cell.Row;
  formulaColumn_ = cell.Column;
  return true;
}

// Quattro keeps a formula's references apart from its code: read as 1-2-3 code it would
// say something else, so the cell keeps the value stored before them.
bool Walk::ReadQuattroFormula(const Body& body) {
  WalkedCell cell;
  if (!StartCell(body, SheetCellKind::Formula, headerBytes_ + DoubleBytes, cell)) return true;
  cell.Value = DoubleAt(body, headerBytes_);
  cell.KeptBecause = QuattroFormulaReason;
  return HandCell(cell);
}

// A STRING record gives its text to the formula of the same address just before it.
void Walk::ReadString(const Body& body) {
  if (!formulaBefore_ || !body.Has(0, CellHeaderBytes)) return;
  if (LittleEndianInt16(body.Data + 1) != formulaColumn_) return;
  if (LittleEndianInt16(body.Data + 3) != formulaRow_) return;
  std::string_view text = TextAt(body, CellHeaderBytes);
  for (RecordVisitor* reader : readers_) reader->String(text);
}

void Walk::ReadWindow(const Body& body) {
  std::optional<uint8_t> format;
  std::optional<int> width;
  if (body.Has(WindowFormatOffset, 1)) format = body.Data[WindowFormatOffset];
  if (body.Has(WindowWidthOffset, 2)) width = body.WordAt(WindowWidthOffset);
  for (RecordVisitor* reader : readers_) reader->Window(format, width);
}

void Walk::ReadColumnWidth(const Body& body) {
  if (!body.Has(0, ColumnWidthBytes)) return;
  uint16_t column = body.WordAt(0);
  if (column > static_cast<uint16_t>(MaxColumn)) return;
  for (RecordVisitor* reader : readers_) {
    reader->ColumnWidth(static_cast<uint8_t>(column), body.Data[2]);
  }
}

// The graph table as the program fills it: from the 51st named graph on, each one replaces
// entry 50. A named graph's record too short for its name is passed over.
bool Walk::ReadGraph(const Body& body, bool named) {
  WalkedGraph graph;
  graph.Body = std::span<const uint8_t>(body.Data, static_cast<std::size_t>(body.Length));
  if (named) {
    if (!body.Has(0, NameFieldBytes)) return true;
    if (namedGraphs_ < MaxNamedGraphs) ++namedGraphs_;
    graph.Entry = namedGraphs_;
    graphNames_[graph.Entry] = DecodeGraphName(body.Data);
    graph.StoredName = graphNames_[graph.Entry];
    graph.Body = graph.Body.subspan(NameFieldBytes);
  }
  for (RecordVisitor* reader : readers_) {
    if (!reader->Graph(graph)) return false;
  }
  return true;
}

// Symphony names its current graph settings sheet: the current graph is the first entry of
// that name.
void Walk::TakeSymphonyCurrentGraph() {
  if (!hasCurrentGraphName_) return;
  for (int entry = 1; entry <= namedGraphs_; ++entry) {
    if (graphNames_[entry] == currentGraphName_) {
      for (RecordVisitor* reader : readers_) reader->CurrentGraphIs(entry);
      return;
    }
  }
}

void Walk::ReadQuattroPage(const Body& body) {
  page_ = body.Has(0, 2) ? body.WordAt(0) : body.Data[0];
}

// A Quattro Pro file: its cells of the first page only, its formulas as their values; its
// graph records keep 1-2-3's layout only in part: drawn from a misreading, a graph would
// show what the user never set, so they are passed over.
bool Walk::HandleQuattroRecord(uint16_t opcode, const Body& body) {
  switch (opcode) {
    case BlankRecord:
    case IntegerRecord:
    case NumberRecord:
    case LabelRecord:
    case FormulaRecord:
      if (page_ != 0) {
        Note(NoteQuattroPages);
        return true;
      }
      return opcode == FormulaRecord ? ReadQuattroFormula(body) : ReadCell(opcode, body);
    case WindowRecord: ReadWindow(body); return true;
    case ColumnWidthRecord: ReadColumnWidth(body); return true;
    case GraphRecord:
    case NamedGraphRecord: Note(NoteQuattroGraphs); return true;
    case QuattroPageStartRecord: ReadQuattroPage(body); return true;
    case QuattroPageEndRecord: page_ = 0; return true;
    default: return true;
  }
}

// False when a reader could not take the record.
bool Walk::HandleRecord(uint16_t opcode, const Body& body) {
  bool formulaBefore = formulaBefore_;
  formulaBefore_ = false;
  if (IsQuattro()) return HandleQuattroRecord(opcode, body);
  switch (opcode) {
    case BlankRecord:
    case IntegerRecord:
    case NumberRecord:
    case LabelRecord: return ReadCell(opcode, body);
    case FormulaRecord: return ReadFormula(body);
    case StringRecord:
      formulaBefore_ = formulaBefore;
      ReadString(body);
      formulaBefore_ = false;
      return true;
    case WindowRecord: ReadWindow(body); return true;
    case ColumnWidthRecord: ReadColumnWidth(body); return true;
    case GraphRecord: return ReadGraph(body, false);
    case NamedGraphRecord: return ReadGraph(body, true);
    case SymphonyGraphRecord: {
      if (!MayHoldSymphonyRecords()) return true;
      // Its name and the 1-2-3 graph body, then settings of Symphony's own, passed over.
      Body shared{body.Data, std::min(body.Length, NameFieldBytes + GraphRecordBytes)};
      return ReadGraph(shared, true);
    }
    case SymphonyGraphNameRecord: {
      if (!MayHoldSymphonyRecords()) return true;
      // What the body does not hold reads as zero bytes.
      uint8_t field[NameFieldBytes] = {};
      std::memcpy(field, body.Data,
                  static_cast<std::size_t>(std::min(body.Length, NameFieldBytes)));
      currentGraphName_ = DecodeGraphName(field);
      hasCurrentGraphName_ = true;
      return true;
    }
    default: return true;
  }
}

const char* RefusalProblemOf(FileFamily family) {
  switch (family) {
    case FileFamily::WorksSpreadsheet: return ProblemWorksSpreadsheet;
    case FileFamily::NoBof: return ProblemNotAWorksheet;
    default: return ProblemOtherFamily;
  }
}

bool Walk::GoOn() {
  for (RecordVisitor* reader : readers_) {
    if (!reader->GoOn()) return false;
  }
  return true;
}

// The family from the first record; false when the walk reads no further.
bool Walk::StartFamily(ByteStream& bytes) {
  const uint8_t* start = nullptr;
  std::size_t count = bytes.Peek(FamilyTestBytes, start);
  FamilyTest family = TellFileFamily(start, count);
  for (RecordVisitor* reader : readers_) reader->Family(family);
  if (!family.Read) {
    end_.Refusal = RefusalMessage(family);
    end_.Problem = RefusalProblemOf(family.Family);
    return false;
  }
  family_ = family.Family;
  headerBytes_ = CellHeaderBytesOf(family_);
  if (family_ == FileFamily::OtherVersion) {
    Note("unknown version word " + VersionWordText(family.Version) +
         " in the first record; read as a 1-2-3 worksheet");
  }
  return true;
}

void Walk::ReadRecords(ByteStream& bytes) {
  while (true) {
    if (!GoOn()) {
      StopForReader();
      return;
    }
    if (bytes.Left() == 0) {
      end_.Problem = ProblemNoEofRecord;
      return;
    }
    const uint8_t* header = bytes.Take(RecordHeaderBytes);
    if (header == nullptr) {
      end_.Problem = bytes.Failed() ? ProblemReadFailed : ProblemCutRecord;
      return;
    }
    uint16_t opcode = LittleEndianWord(header);
    int length = LittleEndianInt16(header + 2);
    for (RecordVisitor* reader : readers_) reader->RecordStarted();
    if (length == 0) {
      if (opcode == EofRecord) return;
      continue;  // the zero bytes real files hold between records
    }
    if (length < 0 || length > MaxRecordBody) {
      end_.Problem = ProblemBadLength;
      return;
    }
    // A record running past the end of the file is not read at all: the file ends before it.
    if (static_cast<std::size_t>(length) > bytes.Left()) {
      end_.Problem = ProblemCutRecord;
      return;
    }
    const uint8_t* body = bytes.Take(static_cast<std::size_t>(length));
    if (body == nullptr) {
      end_.Problem = ProblemReadFailed;
      return;
    }
    if (opcode == EofRecord) return;
    if (!HandleRecord(opcode, Body{body, length})) {
      StopForReader();
      return;
    }
  }
}

void Walk::StopForReader() {
  end_.StoppedByReader = true;
  end_.Problem = ProblemOutOfMemory;
}

void Walk::NoteKeptRecords() {
  if (formulasCut_ == 1) {
    Note("1 formula whose code runs past the end of its record: kept as its stored value");
  } else if (formulasCut_ > 1) {
    Note(std::to_string(formulasCut_) +
         " formulas whose code runs past the end of their records: kept as their stored values");
  }
  if (longLabels_ > 0) {
    Note(std::to_string(longLabels_) + (longLabels_ == 1 ? " label is" : " labels are") +
         " longer than 240 characters: graphs show the first 240");
  }
}

void Walk::Finish() {
  for (RecordVisitor* reader : readers_) reader->End(end_);
}

void Walk::Run(ByteStream& bytes) {
  if (StartFamily(bytes)) {
    ReadRecords(bytes);
    TakeSymphonyCurrentGraph();
    NoteKeptRecords();
  }
  Finish();
}

}  // namespace

void WalkRecords(ByteStream& bytes, const std::vector<RecordVisitor*>& readers) {
  Walk walk(readers);
  walk.Run(bytes);
}
