// The loaded cells as CSV: cell name, kind and value as loaded, texts in UTF-8.
#include "batch/cell_csv.h"

#include <charconv>
#include <cmath>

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

void WriteCellsCsv(std::ostream& out) {
  std::string chunk = "cell,kind,value\n";
  chunk.reserve(OutputChunkBytes + MaxTextLength * 4);
  for (int row = 0; row < SheetRows; ++row) {
    for (const CellRec* cell = CellStore[row]; cell != nullptr; cell = cell->NextInRow) {
      chunk += CellName(cell->CellRow, cell->CellColumn);
      chunk += ',';
      bool notANumber = HoldsNotANumber(*cell);
      chunk += notANumber ? CellKindName(NumberCell) : CellKindName(cell->CellType);
      chunk += ',';
      chunk += notANumber ? "nan" : CsvField(CellValueText(*cell));
      chunk += '\n';
      if (chunk.size() >= OutputChunkBytes) {
        out << chunk;
        chunk.clear();
      }
    }
  }
  out << chunk;
}

}  // namespace batch
