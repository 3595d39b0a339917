// The worksheet's cells as CSV: cell name, kind and the file's own value, texts in UTF-8.
#include "batch/cell_csv.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "util/cp437.h"
#include "util/text_helpers.h"
#include "worksheet/error_values.h"

namespace batch {

namespace {

constexpr int NumberTextBytes = 32;  // the longest shortest-form double is 24 characters
constexpr std::size_t OutputChunkBytes = 1 << 20;  // a full sheet prints tens of megabytes
constexpr std::size_t KindBytes = 7;               // "integer", "formula"
constexpr std::size_t NameAndKindBytes = MaxCellNameChars + KindBytes + 2;
constexpr std::size_t LineBytes = NameAndKindBytes + NumberTextBytes + 1;

// A number's value printed at p, with room for NumberTextBytes; returns the end.
char* PutNumber(char* p, double value) {
  if (!std::isfinite(value)) {
    const char* text = IsNotAvailableValue(value) ? "NA" : "ERR";
    return std::copy(text, text + std::strlen(text), p);
  }
  std::to_chars_result result = std::to_chars(p, p + NumberTextBytes, value);
  return result.ec == std::errc() ? result.ptr : p;
}

// The value of a cell that needs no quotes (no label, no text result), printed at p.
char* PutPlainValue(char* p, const SheetCell& cell) {
  switch (cell.Kind) {
    case SheetCellKind::Integer: {
      std::to_chars_result result =
          std::to_chars(p, p + NumberTextBytes, static_cast<int>(cell.Value));
      return result.ptr;
    }
    case SheetCellKind::Number:
    case SheetCellKind::Formula: return PutNumber(p, cell.Value);
    case SheetCellKind::Blank:
    case SheetCellKind::Label: break;
  }
  return p;
}

// The text of a label, or of a formula's STRING record; none for the other cells.
const std::string* TextOf(const WorksheetRecords& records, const SheetCell& cell) {
  if (cell.Kind == SheetCellKind::Label) return &records.Labels[cell.Detail];
  if (cell.Kind != SheetCellKind::Formula) return nullptr;
  const std::optional<std::string>& text = records.Formulas[cell.Detail].String;
  return text ? &*text : nullptr;
}

// One large buffer between the cells and the stream: every text goes straight into it.
class CsvWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out), buffer_(OutputChunkBytes) {}
  ~CsvWriter() { Flush(); }

  void Text(const char* text, std::size_t size) {
    if (used_ + size > buffer_.size()) Flush();
    if (size > buffer_.size()) {
      out_.write(text, static_cast<std::streamsize>(size));
      return;
    }
    std::memcpy(buffer_.data() + used_, text, size);
    used_ += size;
  }
  void Text(const std::string& text) { Text(text.data(), text.size()); }
  void Char(char c) { Text(&c, 1); }
  // Room for size more bytes, to be printed into in place and taken with Advance.
  char* Room(std::size_t size) {
    if (used_ + size > buffer_.size()) Flush();
    return buffer_.data() + used_;
  }
  void Advance(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  std::ostream& out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// The cell's name, as CellName gives it, a comma, its kind and a comma, printed at p.
char* PutNameAndKind(char* p, const SheetCell& cell) {
  p += CellNameChars(static_cast<int16_t>(cell.Row), cell.Column, p);
  *p++ = ',';
  std::string_view kind = CellKindName(cell.Kind);
  p = std::copy(kind.begin(), kind.end(), p);
  *p++ = ',';
  return p;
}

// Texts go the general way; every other value needs no quotes and is printed in place, in
// the texts CellValueText gives.
void WriteCell(CsvWriter& writer, const WorksheetRecords& records, const SheetCell& cell) {
  if (TextOf(records, cell) != nullptr) {
    writer.Advance(PutNameAndKind(writer.Room(NameAndKindBytes), cell));
    writer.Text(CsvField(CellValueText(records, cell)));
    writer.Char('\n');
    return;
  }
  char* p = PutPlainValue(PutNameAndKind(writer.Room(LineBytes), cell), cell);
  *p++ = '\n';
  writer.Advance(p);
}

}  // namespace

std::string CsvField(const std::string& text) {
  bool needsQuotes = text.find_first_of(",\"\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!needsQuotes) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string_view CellKindName(SheetCellKind kind) {
  switch (kind) {
    case SheetCellKind::Number: return "number";
    case SheetCellKind::Integer: return "integer";
    case SheetCellKind::Label: return "label";
    case SheetCellKind::Formula: return "formula";
    case SheetCellKind::Blank: break;
  }
  return "blank";
}

std::string CellValueText(const WorksheetRecords& records, const SheetCell& cell) {
  if (const std::string* text = TextOf(records, cell)) {
    return records.TextsInUtf8 ? *text : Cp437LinesToUtf8(*text);
  }
  char buffer[NumberTextBytes];
  return std::string(buffer, PutPlainValue(buffer, cell));
}

void WriteCellsCsv(std::ostream& out, const WorksheetRecords& records) {
  CsvWriter writer(out);
  writer.Text("cell,kind,value\n", 16);
  for (uint32_t index : CellsInRowOrder(records.Cells)) {
    WriteCell(writer, records, records.Cells[index]);
  }
}

}  // namespace batch
