// The cell store: row chains of cells, range references, and the worksheet's heap discipline.
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "gfx/device.h"
#include "pc/dos.h"
#include "pc/heap.h"
#include "state/io_error.h"
#include "state/settings.h"
#include "tui/console.h"
#include "tui/disk_names.h"
#include "util/text_helpers.h"
#include "worksheet/graph_def.h"

CellRec* CellStore[SheetRows];
CellRec* CellTemplate = nullptr;
std::string FreePercentText;
std::string FreeBytesText;

namespace {

CellRec* RowTail[SheetRows];  // last cell of each row chain, where InsertCell appends

constexpr uint8_t PlaceholderFormat = 0xFF;
constexpr uint16_t DefaultScreenColour = 1;
constexpr int ThousandsDigits = 3;  // dropped from FreeBytesText to show thousands
constexpr int ThousandsWidth = 4;
constexpr int PercentWidth = 3;
constexpr int NameWidth = 12;
constexpr int DiskNameWidth = 17;  // up to the key indicators
constexpr int ScreenColumns = 80;
constexpr uint8_t NumericTypeMask = 0x0F;
constexpr uint8_t FirstNonNumericType = 4;

// The predecessor of the cell FindCellAtOrAfter found last (none: it is first in its row).
CellRec* FoundPredecessor = nullptr;

// Whole number text of a non-negative value, rounded half away from zero, into text. The
// figures are redrawn every 16th record of a load: integer digits, no formatted printing.
void SetWholeNumberText(std::string& text, double value) {
  char buffer[24];
  double rounded = std::round(std::clamp(value, 0.0, 1e18));
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint64_t>(rounded));
  text.assign(buffer, result.ptr);
}

// The cell goes behind the row's last one: the row is empty or ends left of column.
bool AppendsToRow(int16_t row, int16_t column) {
  const CellRec* tail = RowTail[row];
  return tail == nullptr || tail->CellColumn < column;
}

void AppendCell(int16_t row, CellRec* cell) {
  cell->NextInRow = nullptr;
  if (RowTail[row] == nullptr) {
    CellStore[row] = cell;
  } else {
    RowTail[row]->NextInRow = cell;
  }
  RowTail[row] = cell;
}

// A copy of the template at row and column, not yet in a chain; none without the reserve.
CellRec* NewCell(int16_t row, int16_t column) {
  if (!HasMemoryReserve() || CellTemplate == nullptr) return nullptr;
  auto* c = static_cast<CellRec*>(pc::HeapAllocate(sizeof(CellRec)));
  if (c == nullptr) return nullptr;
  *c = *CellTemplate;
  c->CellRow = row;
  c->CellColumn = static_cast<uint8_t>(column);
  return c;
}

}  // namespace

bool IsValidCellAddress(int16_t row, int16_t column) {
  return row >= 0 && row <= MaxRow && column >= 0 && column <= MaxColumn;
}

CellRec* FindCellAtOrAfter(int16_t row, int16_t column) {
  FoundPredecessor = nullptr;
  if (row < 0 || row > MaxRow) return nullptr;
  CellRec* c = CellStore[row];
  while (c != nullptr && c->CellColumn < column) {
    FoundPredecessor = c;
    c = c->NextInRow;
  }
  return c;
}

CellRec* FindCell(int16_t row, int16_t column) {
  CellRec* c = FindCellAtOrAfter(row, column);
  if (c != nullptr && c->CellColumn != column) return nullptr;
  return c;
}

void InsertCell(int16_t row, int16_t column, CellRec* cell) {
  if (cell == nullptr || row < 0 || row > MaxRow) return;
  // Worksheets hold their cells in rising columns: those go behind the tail at once.
  if (AppendsToRow(row, column)) {
    AppendCell(row, cell);
    return;
  }
  FindCellAtOrAfter(row, column);
  if (FoundPredecessor == nullptr) {
    cell->NextInRow = CellStore[row];
    CellStore[row] = cell;
  } else {
    cell->NextInRow = FoundPredecessor->NextInRow;
    FoundPredecessor->NextInRow = cell;
  }
}

CellRec* GetOrCreateCell(int16_t row, int16_t column) {
  IOError = false;
  if (!IsValidCellAddress(row, column)) {
    IOError = true;
    return nullptr;
  }
  // Only a column left of the row's last cell needs the walk along the chain.
  const bool appends = AppendsToRow(row, column);
  if (!appends) {
    CellRec* tail = RowTail[row];
    if (tail->CellColumn == column) return tail;
    CellRec* found = FindCell(row, column);
    if (found != nullptr) return found;
  }
  CellRec* c = NewCell(row, column);
  if (c == nullptr) {
    Settings.LastErrorText = "Out of Memory";
    IOError = true;
    return nullptr;
  }
  InsertCell(row, column, c);
  return c;
}

bool IsNumericCell(const CellRec* cell) {
  return cell != nullptr && (cell->CellType & NumericTypeMask) < FirstNonNumericType;
}

void SetCellText(uint8_t*& field, const std::string& text) {
  FreeCellText(field);
  if (!HasMemoryReserve()) {
    IOError = true;
    return;
  }
  std::size_t kept = std::min(text.size(), MaxTextLength);
  auto* copy = static_cast<uint8_t*>(pc::HeapAllocate(kept + 1));
  if (copy == nullptr) {
    IOError = true;
    return;
  }
  copy[0] = static_cast<uint8_t>(kept);
  std::memcpy(copy + 1, text.data(), kept);
  field = copy;
}

void FreeCellText(uint8_t*& field) {
  if (field == nullptr) return;
  pc::HeapFree(field, std::size_t{field[0]} + 1);
  field = nullptr;
}

std::string CellLabel(const CellRec* cell) {
  if (cell == nullptr || cell->LabelText == nullptr) return std::string();
  return std::string(cell->LabelText + 1, cell->LabelText + 1 + cell->LabelText[0]);
}

RangeRef ResolveRange(const RangeCoords& coords) {
  RangeRef range;
  range.First = GetOrCreateCell(coords.FirstRow, coords.FirstColumn);
  range.Last = GetOrCreateCell(coords.LastRow, coords.LastColumn);
  if (range.Last == nullptr) range.Last = range.First;
  return range;
}

RangeCoords RangeCorners(const RangeRef& range) {
  if (!IsRangeDefined(range)) return RangeCoords{0, 0, 0, 0};
  return RangeCoords{range.First->CellRow, range.First->CellColumn, range.Last->CellRow,
                     range.Last->CellColumn};
}

bool IsRangeDefined(const RangeRef& range) {
  return range.First != nullptr && range.Last != nullptr;
}

bool HasMemoryReserve() { return pc::HeapFreeBytes() > MemoryReserve; }

void UpdateMemoryFigures() {
  double free = pc::HeapFreeBytes();
  SetWholeNumberText(FreePercentText, free / Settings.StartFreeMemory * 100.0);
  SetWholeNumberText(FreeBytesText, free);
}

void ResetWorksheet() {
  pc::HeapRelease(Settings.HeapMark);
  CellTemplate = static_cast<CellRec*>(pc::HeapAllocate(sizeof(CellRec)));
  if (CellTemplate != nullptr) {
    *CellTemplate = CellRec{};
    CellTemplate->NextInRow = nullptr;
    CellTemplate->CellType = EmptyCell;
    CellTemplate->CellFormat = PlaceholderFormat;
    CellTemplate->LabelText = nullptr;
    CellTemplate->CellValue = 0.0;
  }
  Device.ScreenColour = DefaultScreenColour;
  Settings.DefaultExtension = "WKS";
  ResetGraphTable();
  NamedGraphCount = 0;
  Settings.WorksheetName.clear();
  std::fill(std::begin(CellStore), std::end(CellStore), nullptr);
  std::fill(std::begin(RowTail), std::end(RowTail), nullptr);
  FoundPredecessor = nullptr;
  UpdateMemoryFigures();
  UseSelectAttr();
}

std::string_view FreeThousandsText() {
  std::string_view digits = FreeBytesText;
  return digits.size() > ThousandsDigits ? digits.substr(0, digits.size() - ThousandsDigits)
                                         : std::string_view();
}

namespace {

// True when the last name of the DOS path begins with the worksheet's name (which the
// reader keeps to 12 characters), so that the disk's name of the file it names is the
// worksheet's.
bool NamesTheWorksheet(const std::string& path, const std::string& name) {
  if (name.empty()) return false;
  std::size_t slash = path.find_last_of("\\/:");
  std::string last = path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string upperName = name;
  UpperCaseText(last);
  UpperCaseText(upperName);
  return last.rfind(upperName, 0) == 0;
}

}  // namespace

void ShowFreeMemoryLine() {
  SetTextAttr(StatusAttr);
  std::string k = PadText(std::string(FreeThousandsText()) + "k", ThousandsWidth);
  std::string name = PadText(Settings.WorksheetName, NameWidth);
  if (NamesTheWorksheet(Settings.WorksheetPath, Settings.WorksheetName)) {
    // A typed name longer than the field is shown as the disk holds it even when it differs
    // only in case.
    const bool cut = Settings.WorksheetName.size() >= static_cast<std::size_t>(NameWidth);
    std::string disk = ScreenDiskName(cut ? "" : Settings.WorksheetName,
                                      pc::DosDiskName(Settings.WorksheetPath), DiskNameWidth);
    if (!disk.empty()) name = PadText(disk, std::max(NameWidth, static_cast<int>(disk.size())));
  }
  std::string line = "      Free:" + PadText(FreePercentText, PercentWidth) + "% [" + k +
                     "]            [" + name + "]";
  WriteAt(PadText(line, ScreenColumns), 0, StatusRow);
  UseNormalAttr();
}

bool ParseCellName(const std::string& name, int16_t& row, int16_t& column) {
  constexpr int MaxRowDigits = 4;  // 2048
  std::size_t pos = 0;
  int r = 0, c = 0;
  if (!ReadCellName(name, pos, r, c, MaxRowDigits) || pos != name.size()) return false;
  if (r > MaxRow || c > MaxColumn) return false;
  row = static_cast<int16_t>(r);
  column = static_cast<int16_t>(c);
  return true;
}
