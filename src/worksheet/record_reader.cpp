// The worksheet record reader: a WKS file into the cell store and the graph table.
#include "worksheet/record_reader.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <span>

#include "pc/dos.h"
#include "pc/heap.h"
#include "state/io_error.h"
#include "state/settings.h"
#include "tui/console.h"
#include "tui/message_box.h"
#include "util/little_endian.h"
#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/file_family.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_walk.h"
#include "worksheet/wks_records.h"

uint8_t LoadCounter = 0;
std::string LoadProblem;
std::vector<std::string> LoadNotes;
std::string LoadRefusal;

namespace {

constexpr int LoadCounterModulus = 16;
constexpr uint8_t EscKey = 27;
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

RecordVisitor* Listener = nullptr;  // also handed every record the program took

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

void NoteProblem(const char* text) {
  if (LoadProblem.empty()) LoadProblem = text;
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

// A cell's value as the program keeps it: through its 6-byte real. A value no Real48 holds
// leaves the cell not numeric.
struct KeptValue {
  double Value = 0.0;
  bool Numeric = true;
  bool NotANumber = false;  // the value is a NaN (a formula's ERR or NA)
};

KeptValue KeptValueOf(const WalkedCell& walked) {
  KeptValue kept;
  switch (walked.Kind) {
    case SheetCellKind::Blank:
    case SheetCellKind::Label: break;
    case SheetCellKind::Integer: kept.Value = walked.Value; break;
    case SheetCellKind::Number:
    case SheetCellKind::Formula: {
      uint8_t bytes[DoubleBytes];
      std::memcpy(bytes, &walked.Value, sizeof bytes);
      kept.Numeric = !IsBeyondReal48(bytes);
      kept.NotANumber = std::isnan(walked.Value);
      kept.Value = kept.Numeric ? TruncatedReal48Value(walked.Value) : 0.0;
      break;
    }
  }
  return kept;
}

// A formula is stored as a number holding its last value.
uint8_t CellTypeOf(SheetCellKind kind, bool numeric) {
  switch (kind) {
    case SheetCellKind::Blank: return EmptyCell;
    case SheetCellKind::Integer: return IntegerCell;
    case SheetCellKind::Label: return LabelCell;
    case SheetCellKind::Number:
    case SheetCellKind::Formula: break;
  }
  return numeric ? NumberCell : EmptyCell;
}

void ReadRange(GraphDef& g, int slot, const uint8_t* b) {
  RangeCoords coords{LittleEndianInt16(b + 2), LittleEndianInt16(b), LittleEndianInt16(b + 6),
                     LittleEndianInt16(b + 4)};
  g.Ranges[slot] = ResolveRange(coords);
  IOError = false;
}

// Settings bytes the body does not reach keep their values; ranges it does not reach are
// undefined; only limits read from this body are converted.
void ReadGraphDef(GraphDef& g, std::span<const uint8_t> body) {
  const int length = static_cast<int>(body.size());
  for (int slot = 0; slot < GraphRangeSlots; ++slot) {
    int offset = slot * RangeBytes;
    if (offset + RangeBytes <= length) {
      ReadRange(g, slot, body.data() + offset);
    } else {
      g.Ranges[slot] = RangeRef{};
    }
  }
  int settingsRead = std::clamp<int>(length - GraphRangeBytes, 0, GraphSettingsBytes);
  if (settingsRead > 0) std::memcpy(g.Settings, body.data() + GraphRangeBytes, settingsRead);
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

// The program's reading of the walk: cells into the cell store, graphs into the graph table,
// the load screen kept up to date.
class ProgramReader : public RecordVisitor {
 public:
  void Family(const FamilyTest& family) override {
    if (!family.Read) {
      screenRefusal_ = ScreenRefusalMessage(family);
      return;
    }
    ForgetPreviousWorksheet();
    ShowLoading();
    SetTextAttr(StatusAttr);
  }

  bool GoOn() override { return HasMemoryReserve() && !IOError; }

  void RecordStarted() override {
    LoadCounter = static_cast<uint8_t>((LoadCounter + 1) % LoadCounterModulus);
    if (LoadCounter == 0) ShowProgress();
  }

  // False when the heap refuses the cell: the load ends there.
  bool Cell(const WalkedCell& walked) override {
    CellRec* cell = GetOrCreateCell(walked.Row, walked.Column);
    if (cell == nullptr) return false;
    if (LoadCounter == 0) ShowCellAddress(walked.Row, walked.Column);
    KeptValue kept = KeptValueOf(walked);
    if (walked.Kind == SheetCellKind::Label) {
      SetCellText(cell->LabelText, std::string(walked.Label));
      // A label the heap has no room for is not stored: its cell stays an empty one, as a
      // range corner's is, and the load ends.
      if (IOError) return false;
    }
    cell->CellType = CellTypeOf(walked.Kind, kept.Numeric);
    cell->CellValue = kept.Value;
    cell->CellFormat = walked.Format;
    bool notANumber = walked.Kind != SheetCellKind::Integer && kept.NotANumber;
    // Until the load meets its first one every bit is clear: nothing to write for a cell.
    if (notANumber) AnyNotANumberCell = true;
    if (AnyNotANumberCell) NotANumberCells[CellBit(walked.Row, walked.Column)] = notANumber;
    return !IOError;
  }

  bool Graph(const WalkedGraph& graph) override {
    if (graph.Entry == 0) {
      ReadGraphDef(CurrentGraph, graph.Body);
      return true;
    }
    return ReadNamedGraph(graph);
  }

  // Symphony names its current graph settings sheet: the current graph is that sheet's.
  void CurrentGraphIs(int entry) override {
    const NamedGraph& graph = NamedGraphTable[entry];
    if (graph.Definition != nullptr) CurrentGraph = *graph.Definition;
  }

  void Note(const std::string& note) override { LoadNotes.push_back(note); }

  void End(const WalkEnd& end) override {
    refusal_ = end.Refusal;
    if (end.Problem != nullptr) NoteProblem(end.Problem);
  }

  const std::string& Refusal() const { return refusal_; }  // empty when the file was read
  // The refusal as the error line shows it, short enough to stand there whole.
  const std::string& ScreenRefusal() const { return screenRefusal_; }

 private:
  // A named graph starts from CurrentGraph's settings, as the file's current graph leaves
  // them; CurrentGraph itself is put back afterwards.
  static bool ReadNamedGraph(const WalkedGraph& graph) {
    auto* definition = static_cast<GraphDef*>(pc::HeapAllocate(sizeof(GraphDef)));
    if (definition == nullptr) {
      IOError = true;
      return false;
    }
    GraphDef saved = CurrentGraph;
    NamedGraphCount = std::max(NamedGraphCount, graph.Entry);
    NamedGraph& entry = NamedGraphTable[graph.Entry];
    entry.StoredName = std::string(graph.StoredName);
    entry.Name = CutText(entry.StoredName, KeptNameLength);
    ReadGraphDef(CurrentGraph, graph.Body);
    *definition = CurrentGraph;
    entry.Definition = definition;
    CurrentGraph = saved;
    return true;
  }

  std::string refusal_;
  std::string screenRefusal_;
};

bool OpenWorksheetFile(int& handle) {
  handle = pc::DosOpen(Settings.WorksheetPath);
  CheckIO();
  if (handle < 0) IOError = true;
  return !IOError;
}

// The load stops before anything is forgotten: the previous worksheet stays in memory.
void RefuseWorksheet(const std::string& message) {
  ErrorBox(message);
  // The caller sees the failure, as closing an unopened file would report it.
  IOError = true;
  ClearPromptLines();
}

// The file's bytes through the emulated DOS; a read that gives less ends the file there.
ByteStream DosStream(int handle) {
  int32_t size = pc::DosFileSize(handle);
  CheckIO();
  auto source = [handle](uint8_t* destination, std::size_t count) -> std::size_t {
    int32_t got = pc::DosRead(handle, destination, static_cast<uint32_t>(count));
    CheckIO();
    if (IOError) return 0;
    return static_cast<std::size_t>(std::clamp<int32_t>(got, 0, static_cast<int32_t>(count)));
  };
  return ByteStream(source, static_cast<std::size_t>(std::max<int32_t>(size, 0)));
}

}  // namespace

void ResetRecordReader() {
  LoadCounter = 0;
  LoadProblem.clear();
  LoadNotes.clear();
  LoadRefusal.clear();
  ForgetNotANumberCells();
}

void ListenToLoads(RecordVisitor* listener) { Listener = listener; }

bool LoadWasRefused() {
  return LoadProblem == ProblemWorksSpreadsheet || LoadProblem == ProblemOtherFamily ||
         LoadProblem == ProblemNotAWorksheet;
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
  int handle = -1;
  if (!OpenWorksheetFile(handle)) {
    NoteProblem(ProblemOpenFailed);
    RefuseWorksheet(Settings.LastErrorText);
    return;
  }
  ByteStream bytes = DosStream(handle);
  IOError = false;
  ProgramReader program;
  std::vector<RecordVisitor*> readers{&program};
  if (Listener != nullptr) readers.push_back(Listener);
  WalkRecords(bytes, readers);
  pc::DosClose(handle);
  if (!program.Refusal().empty()) {
    pc::TakeIOResult();
    LoadRefusal = program.Refusal();
    RefuseWorksheet(program.ScreenRefusal());
    return;
  }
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
