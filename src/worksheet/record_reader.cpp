// The worksheet record reader: a WKS file into the cell store and the graph table.
#include "worksheet/record_reader.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>

#include "pc/dos.h"
#include "pc/heap.h"
#include "state/io_error.h"
#include "state/settings.h"
#include "tui/console.h"
#include "tui/message_box.h"
#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/file_family.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_fields.h"
#include "worksheet/wks_records.h"

uint8_t LoadCounter = 0;
std::string LoadProblem;
std::vector<std::string> LoadNotes;
std::string LoadRefusal;

namespace {

// Large enough that a sheet of megabytes takes a few hundred reads, not thousands.
constexpr int ReadBufferBytes = 64 * 1024;
constexpr int ScratchBytes = 256;
constexpr int LoadCounterModulus = 16;
constexpr uint8_t EscKey = 27;
constexpr uint8_t NoFormat = 0xFF;
constexpr std::size_t KeptNameLength = 12;
constexpr int ProgressColumn = 12;
constexpr int CellAddressColumn = 47;
constexpr int CellAddressWidth = 6;
constexpr int LoadingColumn = 1;
constexpr int LoadingRow = 1;
constexpr int ScreenColumns = 80;
constexpr int ProgressTextBytes = 48;  // "100% [4294967k] " has 16 characters

using namespace wks;

constexpr int MaxReal48Exponent = 255 - Real48ExponentBias;

constexpr int LimitOffsets[] = {graph_offset::XLow, graph_offset::XHigh, graph_offset::YLow,
                                graph_offset::YHigh};

enum class CellKind { Blank, Integer, Number, Label, Formula };

// What one call of ReadWorksheet works with.
struct ReaderState {
  int Handle = -1;                        // the open worksheet file
  uint8_t ReadBuffer[ReadBufferBytes];    // file bytes not yet delivered, from Position
  int Position = 0;                       // next byte of ReadBuffer to deliver
  int Filled = 0;                         // bytes of ReadBuffer that hold file bytes
  int32_t Unread = 0;                     // file bytes not yet loaded into ReadBuffer
  bool Stopped = false;                   // the file ended or failed: no further record
  uint16_t Opcode = 0;                    // current record
  int16_t Remaining = 0;                  // bytes of its body not yet consumed
  uint8_t PendingFormat = NoFormat;       // pending cell: format byte
  int16_t PendingColumn = 0;              // column as the record holds it
  int16_t PendingRow = 0;                 // row as the record holds it
  double PendingValue = 0.0;              // its Real48 value
  bool PendingNumeric = true;             // false for a value no Real48 can hold
  bool PendingNotANumber = false;         // the value is a NaN
  std::string PendingLabel;               // its label text, at most 240 characters
  uint8_t Scratch[ScratchBytes];          // skipped bytes go here
  FileFamily Family = FileFamily::NoBof;  // as the first record tells it
  uint16_t Page = 0;                      // Quattro Pro notebooks: the page being read
  bool HasGraphName = false;              // Symphony: a current graph name was read
  std::string GraphName;                  // that name, as the file stores it
};

ReaderState Reader;

// The cells of the last load whose stored value is not a number, one bit per address.
constexpr std::size_t SheetColumns = MaxColumn + 1;
std::bitset<SheetRows * SheetColumns> NotANumberCells;
bool AnyNotANumberCell = false;  // some bit of NotANumberCells may be set

// Clearing 64 KB of bits on every load is for nothing while no bit was ever set.
void ForgetNotANumberCells() {
  if (!AnyNotANumberCell) return;
  NotANumberCells.reset();
  AnyNotANumberCell = false;
}

std::size_t CellBit(int16_t row, int16_t column) {
  return static_cast<std::size_t>(row) * SheetColumns + static_cast<std::size_t>(column);
}

uint16_t Word(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

void NoteProblem(const char* text) {
  if (LoadProblem.empty()) LoadProblem = text;
}

void Note(const std::string& text) {
  if (std::find(LoadNotes.begin(), LoadNotes.end(), text) == LoadNotes.end()) {
    LoadNotes.push_back(text);
  }
}

bool IsQuattro() {
  return Reader.Family == FileFamily::QuattroDos || Reader.Family == FileFamily::QuattroDosPages;
}

// Symphony files carry the version word of 1-2-3 release 2 or one of their own.
bool MayHoldSymphonyRecords() {
  return Reader.Family == FileFamily::Symphony || Reader.Family == FileFamily::Release2;
}

// The one place where a short read is noticed: the file gave fewer bytes than its size
// promised, or more were asked for than it holds. The buffer then holds zero bytes.
void RefillBuffer() {
  int32_t wanted = std::min<int32_t>(ReadBufferBytes, Reader.Unread);
  int32_t got = 0;
  if (wanted > 0) {
    got = pc::DosRead(Reader.Handle, Reader.ReadBuffer, static_cast<uint32_t>(wanted));
    CheckIO();
    got = std::clamp<int32_t>(got, 0, wanted);
  }
  Reader.Unread -= wanted;
  if (wanted == 0 || got < wanted || IOError) {
    IOError = true;
    Reader.Stopped = true;
    NoteProblem(wanted == 0 ? ProblemCutRecord : ProblemReadFailed);
    std::memset(Reader.ReadBuffer + got, 0, ReadBufferBytes - got);
    got = ReadBufferBytes;  // deliver zeros, never stale bytes
    Reader.Unread = 0;
  }
  Reader.Position = 0;
  Reader.Filled = got;
}

void ReadBytesAcrossRefill(int count, uint8_t* destination) {
  while (Reader.Position + count > Reader.Filled) {
    int k = Reader.Filled - Reader.Position;
    std::memcpy(destination, Reader.ReadBuffer + Reader.Position, k);
    destination += k;
    count -= k;
    RefillBuffer();
  }
  std::memcpy(destination, Reader.ReadBuffer + Reader.Position, count);
  Reader.Position += count;
}

// Copies the next count bytes of the file to destination, refilling ReadBuffer as needed.
// Inline, so that the copies of a cell's few fields are moves of a known size.
inline void ReadBytes(int count, uint8_t* destination) {
  if (Reader.Position + count > Reader.Filled) {
    ReadBytesAcrossRefill(count, destination);
    return;
  }
  std::memcpy(destination, Reader.ReadBuffer + Reader.Position, count);
  Reader.Position += count;
}

int32_t BytesLeftInFile() { return (Reader.Filled - Reader.Position) + Reader.Unread; }

// Reads count bytes of the current record's body; never beyond the record: what the record
// does not hold is delivered as zero bytes.
inline void ReadBody(int count, uint8_t* destination) {
  int n = std::clamp<int>(Reader.Remaining, 0, count);
  ReadBytes(n, destination);
  if (n < count) std::memset(destination + n, 0, count - n);
  Reader.Remaining = static_cast<int16_t>(Reader.Remaining - n);
}

// The next count bytes of the record as ReadBody delivers them: in place in ReadBuffer when
// they lie there, as nearly always, else copied into scratch. Valid until the next read.
inline const uint8_t* BodyField(int count, uint8_t* scratch) {
  if (count > Reader.Remaining || Reader.Position + count > Reader.Filled) {
    ReadBody(count, scratch);
    return scratch;
  }
  const uint8_t* field = Reader.ReadBuffer + Reader.Position;
  Reader.Position += count;
  Reader.Remaining = static_cast<int16_t>(Reader.Remaining - count);
  return field;
}

void SkipRecord() {
  while (Reader.Remaining > 0) {
    int n = std::min<int>(Reader.Remaining, ScratchBytes);
    ReadBytes(n, Reader.Scratch);
    Reader.Remaining = static_cast<int16_t>(Reader.Remaining - n);
  }
}

inline int CellHeaderSize() { return CellHeaderBytesOf(Reader.Family); }

inline void ReadCellHeader() {
  uint8_t scratch[PagedCellHeaderBytes];
  CellHeaderFields header = DecodeCellHeader(Reader.Family, BodyField(CellHeaderSize(), scratch));
  Reader.PendingFormat = header.Format;
  Reader.PendingColumn = header.Column;
  Reader.PendingRow = header.Row;
}

// The 8 bytes of a double from the record into the pending value.
inline void ReadPendingDouble() {
  uint8_t scratch[DoubleBytes];
  const uint8_t* b = BodyField(DoubleBytes, scratch);
  Reader.PendingNumeric = !IsBeyondReal48(b);
  double raw;
  std::memcpy(&raw, b, sizeof raw);
  Reader.PendingNotANumber = std::isnan(raw);
  Reader.PendingValue = Reader.PendingNumeric ? TruncatedReal48Value(raw) : 0.0;
}

// PadText(CellName(row, column), 6) at its place, without building either text.
void ShowCellAddress(int16_t row, int16_t column) {
  UseSelectAttr();
  char name[MaxCellNameChars];
  std::size_t length = std::min<std::size_t>(CellNameChars(row, column, name), CellAddressWidth);
  char field[CellAddressWidth];
  std::fill(std::begin(field), std::end(field), ' ');
  std::copy(name, name + length, field);
  WriteCharsAt(field, CellAddressWidth, CellAddressColumn, StatusRow);
}

uint8_t CellTypeOf(CellKind kind) {
  switch (kind) {
    case CellKind::Blank: return EmptyCell;
    case CellKind::Integer: return IntegerCell;
    case CellKind::Label: return LabelCell;
    case CellKind::Number:
    case CellKind::Formula: break;
  }
  return Reader.PendingNumeric ? NumberCell : EmptyCell;
}

inline void StoreCell(CellKind kind) {
  if (kind == CellKind::Formula) kind = CellKind::Number;
  // A cell outside the sheet is passed over; only a refusal for want of heap ends the load.
  if (!IsValidCellAddress(Reader.PendingRow, Reader.PendingColumn)) return;
  CellRec* cell = GetOrCreateCell(Reader.PendingRow, Reader.PendingColumn);
  if (cell == nullptr) return;
  if (LoadCounter == 0) ShowCellAddress(Reader.PendingRow, Reader.PendingColumn);
  cell->CellType = CellTypeOf(kind);
  if (kind == CellKind::Label) SetCellText(cell->LabelText, Reader.PendingLabel);
  cell->CellValue = Reader.PendingValue;
  cell->CellFormat = Reader.PendingFormat;
  bool notANumber = kind == CellKind::Number && Reader.PendingNotANumber;
  // Until the load meets its first one every bit is clear: nothing to write for a cell.
  if (notANumber) AnyNotANumberCell = true;
  if (AnyNotANumberCell) {
    NotANumberCells[CellBit(Reader.PendingRow, Reader.PendingColumn)] = notANumber;
  }
}

void ReadBlank() {
  if (Reader.Remaining < CellHeaderSize()) return;
  ReadCellHeader();
  Reader.PendingValue = 0.0;
  StoreCell(CellKind::Blank);
}

void ReadInteger() {
  if (Reader.Remaining < CellHeaderSize() + IntegerBytes) return;
  ReadCellHeader();
  uint8_t scratch[IntegerBytes];
  const uint8_t* b = BodyField(IntegerBytes, scratch);
  Reader.PendingValue = static_cast<int16_t>(Word(b));
  StoreCell(CellKind::Integer);
}

void ReadNumber() {
  if (Reader.Remaining < CellHeaderSize() + DoubleBytes) return;
  ReadCellHeader();
  ReadPendingDouble();
  StoreCell(CellKind::Number);
}

void ReadQuattroLabel() {
  if (Reader.Remaining < CellHeaderSize() + 1 + PascalLengthBytes) return;
  Reader.PendingValue = 0.0;
  ReadCellHeader();
  int count = Reader.Remaining;
  uint8_t scratch[MaxRecordBody];
  Reader.PendingLabel = DecodeQuattroLabel(BodyField(count, scratch), count);
  StoreCell(CellKind::Label);
}

// The text is the record's bytes after the header less its last one, the terminating zero.
void ReadLabel() {
  int16_t length = Reader.Remaining;
  if (length >= LongCellRecord || length < CellHeaderBytes + 1) return;
  Reader.PendingValue = 0.0;
  ReadCellHeader();
  uint8_t scratch[LongCellRecord];
  int textBytes = length - CellHeaderBytes;
  const uint8_t* text = BodyField(textBytes, scratch);
  Reader.PendingLabel.assign(text, text + textBytes - 1);
  StoreCell(CellKind::Label);
}

// Formula code must lie within the record: a negative length, more than 240 bytes, or more
// than the record holds leaves the record unstored.
void ReadFormula() {
  int16_t length = Reader.Remaining;
  if (length >= LongCellRecord || length < CellHeaderBytes + DoubleBytes + FormulaLengthBytes) {
    return;
  }
  ReadCellHeader();
  ReadPendingDouble();
  uint8_t scratch[FormulaLengthBytes];
  const uint8_t* b = BodyField(FormulaLengthBytes, scratch);
  int16_t codeLength = static_cast<int16_t>(Word(b));
  if (codeLength < 0 || codeLength > MaxFormulaCode || codeLength > Reader.Remaining) return;
  uint8_t code[MaxFormulaCode];
  ReadBody(codeLength, code);
  StoreCell(CellKind::Formula);
}

void ReadRange(GraphDef& g, int slot) {
  uint8_t scratch[RangeBytes];
  const uint8_t* b = BodyField(RangeBytes, scratch);
  RangeCoords coords{static_cast<int16_t>(Word(b + 2)), static_cast<int16_t>(Word(b)),
                     static_cast<int16_t>(Word(b + 6)), static_cast<int16_t>(Word(b + 4))};
  g.Ranges[slot] = ResolveRange(coords);
  IOError = false;
}

// Settings bytes the body does not reach keep their values; ranges it does not reach are
// undefined; only limits read from this body are converted.
void ReadGraphDef(GraphDef& g) {
  int bodyLength = Reader.Remaining;
  for (int slot = 0; slot < GraphRangeSlots; ++slot) {
    if (Reader.Remaining >= RangeBytes) {
      ReadRange(g, slot);
    } else {
      g.Ranges[slot] = RangeRef{};
    }
  }
  int settingsRead = std::clamp<int>(bodyLength - GraphRangeBytes, 0, GraphSettingsBytes);
  ReadBody(settingsRead, g.Settings);
  for (int offset : {graph_offset::XDivisions, graph_offset::YDivisions}) {
    uint8_t& divisions = GraphByte(g, offset);
    if (divisions == 0 || divisions == 1) divisions = 5;
  }
  for (int offset : LimitOffsets) {
    if (offset + DoubleBytes <= GraphRangeBytes + settingsRead) {
      DoubleToReal48(&GraphByte(g, offset));
    }
  }
  IOError = false;
}

// The name as the field stores it; the program keeps its first 12 characters.
std::string ReadGraphName() {
  uint8_t field[NameFieldBytes];
  ReadBody(NameFieldBytes, field);
  return DecodeGraphName(field);
}

// A named graph starts from CurrentGraph's settings, as the file's current graph leaves
// them; CurrentGraph itself is put back afterwards.
void ReadNamedGraph() {
  if (Reader.Remaining < NameFieldBytes) return;
  auto* definition = static_cast<GraphDef*>(pc::HeapAllocate(sizeof(GraphDef)));
  if (definition == nullptr) {
    IOError = true;
    NoteProblem(ProblemOutOfMemory);
    return;
  }
  GraphDef saved = CurrentGraph;
  if (NamedGraphCount < MaxNamedGraphs) ++NamedGraphCount;
  NamedGraph& entry = NamedGraphTable[NamedGraphCount];
  entry.StoredName = ReadGraphName();
  entry.Name = CutText(entry.StoredName, KeptNameLength);
  ReadGraphDef(CurrentGraph);
  *definition = CurrentGraph;
  entry.Definition = definition;
  CurrentGraph = saved;
}

// Symphony's graph settings sheet: the sheet's name and the 1-2-3 GRAPH body, then settings
// of Symphony's own, which are passed over. It enters the table as a named graph.
void ReadSymphonyGraph() {
  constexpr int SharedBytes = NameFieldBytes + GraphRecordBytes;
  int16_t beyond = static_cast<int16_t>(std::max(0, Reader.Remaining - SharedBytes));
  Reader.Remaining = static_cast<int16_t>(Reader.Remaining - beyond);
  ReadNamedGraph();
  Reader.Remaining = static_cast<int16_t>(Reader.Remaining + beyond);
}

void ReadSymphonyGraphName() {
  Reader.GraphName = ReadGraphName();
  Reader.HasGraphName = true;
}

// Symphony names its current graph settings sheet: the current graph is that sheet's graph.
void TakeSymphonyCurrentGraph() {
  if (!Reader.HasGraphName) return;
  for (int entry = 1; entry <= NamedGraphCount; ++entry) {
    const NamedGraph& graph = NamedGraphTable[entry];
    if (graph.Definition != nullptr && graph.StoredName == Reader.GraphName) {
      CurrentGraph = *graph.Definition;
      return;
    }
  }
}

// Shown every 16th record: put together in a char buffer, with no text built or grown.
void ShowProgress() {
  UpdateMemoryFigures();
  std::string_view thousands = FreeThousandsText();
  char text[ProgressTextBytes];
  char* end = text;
  auto put = [&end, &text](const char* part, std::size_t size) {
    size = std::min<std::size_t>(size, text + ProgressTextBytes - end);
    end = std::copy(part, part + size, end);
  };
  put(FreePercentText.data(), FreePercentText.size());
  put("% [", 3);
  put(thousands.data(), thousands.size());
  put("k] ", 3);
  WriteCharsAt(text, static_cast<std::size_t>(end - text), ProgressColumn, StatusRow);
}

// Handles the current record; false when it ends the reading.
bool HandleRecord() {
  switch (Reader.Opcode) {
    case BofRecord: {
      uint8_t version[BofBytes];
      ReadBody(BofBytes, version);
      return true;
    }
    case EofRecord: return false;
    case BlankRecord: ReadBlank(); return true;
    case IntegerRecord: ReadInteger(); return true;
    case NumberRecord: ReadNumber(); return true;
    case LabelRecord: ReadLabel(); return true;
    case FormulaRecord: ReadFormula(); return true;
    case GraphRecord: ReadGraphDef(CurrentGraph); return true;
    case NamedGraphRecord: ReadNamedGraph(); return true;
    case SymphonyGraphRecord:
      if (MayHoldSymphonyRecords()) ReadSymphonyGraph();
      return true;
    case SymphonyGraphNameRecord:
      if (MayHoldSymphonyRecords()) ReadSymphonyGraphName();
      return true;
    default: return true;
  }
}

// A cell of a Quattro Pro file; only the first page of a notebook is read.
void ReadQuattroCell() {
  if (Reader.Page != 0) {
    Note(NoteQuattroPages);
    return;
  }
  switch (Reader.Opcode) {
    case BlankRecord: ReadBlank(); break;
    case IntegerRecord: ReadInteger(); break;
    case NumberRecord: ReadNumber(); break;
    case LabelRecord: ReadQuattroLabel(); break;
    // Quattro keeps a formula's references apart from its code: the cell takes the value
    // stored before them, as a number record gives it.
    case FormulaRecord: ReadNumber(); break;
    default: break;
  }
}

// Handles the current record of a Quattro Pro file; false when it ends the reading. Its
// graph records keep 1-2-3's layout only in part: drawn from a misreading, a graph would
// show what the user never set, so they are passed over.
bool HandleQuattroRecord() {
  switch (Reader.Opcode) {
    case EofRecord: return false;
    case BlankRecord:
    case IntegerRecord:
    case NumberRecord:
    case LabelRecord:
    case FormulaRecord: ReadQuattroCell(); return true;
    case GraphRecord:
    case NamedGraphRecord: Note(NoteQuattroGraphs); return true;
    case QuattroPageStartRecord: {
      uint8_t page[2];
      ReadBody(2, page);
      Reader.Page = Word(page);
      return true;
    }
    case QuattroPageEndRecord: Reader.Page = 0; return true;
    default: return true;
  }
}

// Reads the next record header; false when the reading ends here.
bool StartRecord() {
  if (BytesLeftInFile() == 0) {
    NoteProblem(ProblemNoEofRecord);
    return false;
  }
  uint8_t header[4];
  ReadBytes(4, header);
  Reader.Opcode = Word(header);
  Reader.Remaining = static_cast<int16_t>(Word(header + 2));
  LoadCounter = static_cast<uint8_t>((LoadCounter + 1) % LoadCounterModulus);
  if (LoadCounter == 0) ShowProgress();
  if (Reader.Stopped || IOError) return false;
  if (Reader.Remaining == 0) return Reader.Opcode != EofRecord;
  if (Reader.Remaining < 0 || Reader.Remaining > MaxRecordBody) {
    NoteProblem(ProblemBadLength);
    return false;
  }
  // A record running past the end of the file is not read at all: the file ends before it.
  if (Reader.Remaining > BytesLeftInFile()) {
    NoteProblem(ProblemCutRecord);
    return false;
  }
  return true;
}

void ReadRecords() {
  while (HasMemoryReserve() && !IOError && !Reader.Stopped) {
    if (!StartRecord()) return;
    if (Reader.Remaining == 0) continue;  // the zero bytes real files hold between records
    bool goOn = IsQuattro() ? HandleQuattroRecord() : HandleRecord();
    SkipRecord();
    Reader.PendingFormat = NoFormat;
    if (!goOn) return;
  }
  if (!HasMemoryReserve() || (IOError && !Reader.Stopped)) NoteProblem(ProblemOutOfMemory);
}

bool OpenWorksheetFile() {
  Reader.Handle = pc::DosOpen(Settings.WorksheetPath);
  CheckIO();
  if (Reader.Handle < 0) IOError = true;
  return !IOError;
}

// Peeks at the first record in the reading's first buffer fill, which the reading then
// carries on from at byte 0.
FamilyTest PeekFamily() {
  if (Reader.Unread < OpcodeBytes) return {};
  RefillBuffer();
  if (IOError) return {};
  return TellFileFamily(
      Reader.ReadBuffer,
      std::min<std::size_t>(static_cast<std::size_t>(Reader.Filled), FamilyTestBytes));
}

// The load stops before anything is forgotten: the previous worksheet stays in memory.
void RefuseWorksheet(const char* problem, const std::string& message) {
  NoteProblem(problem);
  ErrorBox(message);
  // The caller sees the failure, as closing an unopened file would report it.
  IOError = true;
  ClearPromptLines();
}

void ForgetPreviousWorksheet() {
  std::string name = CutText(Settings.WorksheetName, KeptNameLength);
  ResetWorksheet();
  ForgetNotANumberCells();
  Settings.WorksheetName = name;
}

void ShowLoading() {
  ShowWait();
  CursorHidden();
  SetTextAttr(NormalAttr);
  WriteAt(CutText("Loading > " + Settings.WorksheetPath, ScreenColumns - LoadingColumn),
          LoadingColumn, LoadingRow);
}

void StartReading() {
  int32_t size = pc::DosFileSize(Reader.Handle);
  CheckIO();
  Reader.Unread = std::max<int32_t>(size, 0);
  Reader.Position = ReadBufferBytes;
  Reader.Filled = ReadBufferBytes;
  Reader.Stopped = false;
  Reader.PendingFormat = NoFormat;
  Reader.PendingLabel.clear();
  Reader.Family = FileFamily::NoBof;
  Reader.Page = 0;
  Reader.HasGraphName = false;
  Reader.GraphName.clear();
  IOError = false;
}

}  // namespace

void ResetRecordReader() {
  LoadCounter = 0;
  LoadProblem.clear();
  LoadNotes.clear();
  LoadRefusal.clear();
  ForgetNotANumberCells();
}

bool LoadWasRefused() {
  return LoadProblem == ProblemWorksSpreadsheet || LoadProblem == ProblemOtherFamily;
}

bool IsNotANumberCell(int16_t row, int16_t column) {
  if (!IsValidCellAddress(row, column)) return false;
  return NotANumberCells[CellBit(row, column)];
}

void ReadWorksheet() {
  if (LastKey == EscKey) return;
  LoadProblem.clear();
  LoadNotes.clear();
  LoadRefusal.clear();
  if (!OpenWorksheetFile()) {
    RefuseWorksheet(ProblemOpenFailed, Settings.LastErrorText);
    return;
  }
  StartReading();
  FamilyTest family = PeekFamily();
  if (!family.Read) {
    pc::DosClose(Reader.Handle);
    Reader.Handle = -1;
    pc::TakeIOResult();
    bool works = family.Family == FileFamily::WorksSpreadsheet;
    LoadRefusal = RefusalMessage(family);
    RefuseWorksheet(works ? ProblemWorksSpreadsheet : ProblemOtherFamily,
                    ScreenRefusalMessage(family));
    return;
  }
  Reader.Family = family.Family;
  if (family.Family == FileFamily::OtherVersion) {
    Note("unknown version word " + VersionWordText(family.Version) +
         " in the first record; read as a 1-2-3 worksheet");
  }
  ForgetPreviousWorksheet();
  ShowLoading();
  SetTextAttr(StatusAttr);
  ReadRecords();
  TakeSymphonyCurrentGraph();
  pc::DosClose(Reader.Handle);
  Reader.Handle = -1;
  CheckIO();
  ClearPromptLines();
}

bool IsBeyondReal48(const uint8_t bytes[8]) {
  uint64_t bits;
  std::memcpy(&bits, bytes, sizeof bits);
  return ExponentOf(bits) > MaxReal48Exponent;
}

void DoubleToReal48(uint8_t bytes[8]) {
  double value;
  std::memcpy(&value, bytes, sizeof value);
  Real48 r = Real48FromDoubleTruncated(value);
  std::memcpy(bytes, r.Bytes.data(), r.Bytes.size());
}
