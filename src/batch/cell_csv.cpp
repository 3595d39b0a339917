// The loaded cells as CSV: cell name, kind and value as loaded, texts in UTF-8.
#include "batch/cell_csv.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "util/cp437.h"
#include "util/text_helpers.h"
#include "worksheet/record_reader.h"

namespace batch {

namespace {

constexpr int NumberTextBytes = 32;  // the longest shortest-form double is 24 characters
constexpr std::size_t OutputChunkBytes = 1 << 20;  // a full sheet prints tens of megabytes

std::string ShortestNumberText(double value) {
  char buffer[NumberTextBytes];
  auto result = std::to_chars(buffer, buffer + NumberTextBytes, value);
  if (result.ec != std::errc()) return "";
  return std::string(buffer, result.ptr);
}

// A cell whose stored value is not a number (a formula's ERR or NA) is kept as not numeric,
// but it is there: it is listed as a number whose value is nan, not as a blank.
bool HoldsNotANumber(const CellRec& cell) {
  return cell.CellType == EmptyCell && IsNotANumberCell(cell.CellRow, cell.CellColumn);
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

std::string CellKindName(uint8_t cellType) {
  switch (cellType) {
    case NumberCell:
      return "number";
    case IntegerCell:
      return "integer";
    case LabelCell:
      return "label";
    default:
      return "blank";
  }
}

std::string CellValueText(const CellRec& cell) {
  switch (cell.CellType) {
    case NumberCell:
      return ShortestNumberText(cell.CellValue);
    case IntegerCell:
      return std::to_string(static_cast<long>(std::lround(cell.CellValue)));
    case LabelCell:
      return Cp437ToUtf8(CellLabel(&cell));
    default:
      return "";
  }
}

namespace {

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
  // A number in its shortest round-trip form, printed in place.
  void Number(double value) {
    if (used_ + NumberTextBytes > buffer_.size()) Flush();
    auto result = std::to_chars(buffer_.data() + used_, buffer_.data() + used_ + NumberTextBytes,
                                value);
    if (result.ec == std::errc()) used_ = static_cast<std::size_t>(result.ptr - buffer_.data());
  }
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  std::ostream& out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// The cell's name, as CellName gives it, without building a text.
void WriteCellName(CsvWriter& writer, const CellRec& cell) {
  char name[MaxCellNameChars];
  writer.Text(name, CellNameChars(cell.CellRow, cell.CellColumn, name));
}

void WriteCell(CsvWriter& writer, const CellRec& cell) {
  WriteCellName(writer, cell);
  writer.Char(',');
  // A formula whose value is not a number (ERR, NA) is still a cell of the sheet.
  const bool notANumber = HoldsNotANumber(cell);
  writer.Text(CellKindName(notANumber ? NumberCell : cell.CellType));
  writer.Char(',');
  // Numbers need no quotes; the other values go the general way.
  if (notANumber) {
    writer.Text("nan", 3);
  } else if (cell.CellType == NumberCell) {
    writer.Number(cell.CellValue);
  } else {
    writer.Text(CsvField(CellValueText(cell)));
  }
  writer.Char('\n');
}

}  // namespace

void WriteCellsCsv(std::ostream& out) {
  CsvWriter writer(out);
  writer.Text("cell,kind,value\n", 16);
  for (int row = 0; row < SheetRows; ++row) {
    for (const CellRec* cell = CellStore[row]; cell != nullptr; cell = cell->NextInRow) {
      WriteCell(writer, *cell);
    }
  }
}

}  // namespace batch
