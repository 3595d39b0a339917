// A worksheet file's records collected from the walk, as the workbook and the cell listing
// need them.
#include "worksheet/worksheet_records.h"

#include <algorithm>
#include <numeric>

#include "util/little_endian.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/release3_records.h"
#include "worksheet/wks_records.h"

namespace {

// The skip word at offset 435 of a graph body; none when the body ends before it.
GraphSkipWord SkipWordOf(std::span<const uint8_t> body) {
  if (body.size() < static_cast<std::size_t>(wks::GraphSkipOffset + 2)) return std::nullopt;
  return LittleEndianWord(body.data() + wks::GraphSkipOffset);
}

}  // namespace

void RecordsCollector::Family(const FamilyTest& family) {
  Records.Family = family.Family;
  Records.Version = family.Version;
}

bool RecordsCollector::Cell(const WalkedCell& walked) {
  SheetCell cell;
  cell.Row = static_cast<uint16_t>(walked.Row);
  cell.Column = static_cast<uint16_t>(walked.Column);
  cell.Kind = walked.Kind;
  cell.Format = walked.Format;
  cell.Value = walked.Value;
  if (walked.Kind == SheetCellKind::Label) {
    cell.Detail = static_cast<uint32_t>(Records.Labels.size());
    Records.Labels.emplace_back(walked.Label);
  } else if (walked.Kind == SheetCellKind::Formula) {
    cell.Detail = static_cast<uint32_t>(Records.Formulas.size());
    SheetFormula& formula = Records.Formulas.emplace_back();
    formula.Code.assign(walked.Code.begin(), walked.Code.end());
    if (walked.KeptBecause != nullptr) formula.KeptBecause = walked.KeptBecause;
  }
  Records.Cells.push_back(cell);
  return true;
}

void RecordsCollector::String(std::string_view text) {
  if (Records.Cells.empty() || Records.Cells.back().Kind != SheetCellKind::Formula) return;
  Records.Formulas[Records.Cells.back().Detail].String = std::string(text);
}

void RecordsCollector::Window(std::optional<uint8_t> format, std::optional<int> width) {
  if (format) Records.DefaultFormat = format;
  if (width) Records.DefaultWidth = width;
}

void RecordsCollector::ColumnWidth(uint8_t column, uint8_t width) {
  Records.ColumnWidths.emplace_back(column, width);
}

// A named graph starts from the current graph's settings, as the program fills its table.
bool RecordsCollector::Graph(const WalkedGraph& graph) {
  GraphSkipWord word = SkipWordOf(graph.Body);
  auto& words = Records.SkipWords;
  if (graph.Entry == 0) {
    if (word) currentSkip_ = word;
    words[0] = currentSkip_;
    return true;
  }
  if (!word) word = currentSkip_;
  std::size_t entry = static_cast<std::size_t>(graph.Entry);
  if (words.size() <= entry) words.resize(entry + 1);
  words[entry] = word;
  return true;
}

void RecordsCollector::CurrentGraphIs(int entry) {
  Records.SkipWords[0] = Records.SkipWords[static_cast<std::size_t>(entry)];
}

void RecordsCollector::Note(const std::string& note) { Records.Notes.push_back(note); }

void RecordsCollector::End(const WalkEnd& end) {
  Records.Refusal = end.Refusal;
  if (end.Problem != nullptr) Records.Problem = end.Problem;
  Records.CellsOffSheet = end.CellsOffSheet;
}

std::vector<uint32_t> CellsInRowOrder(const std::vector<SheetCell>& cells) {
  // Sheet by sheet in a file of several; rows of the later releases go up to 65,535.
  auto key = [&cells](uint32_t i) {
    return (static_cast<uint64_t>(cells[i].Sheet) << 32) |
           (static_cast<uint64_t>(cells[i].Row) * (MaxColumn + 1) + cells[i].Column);
  };
  std::vector<uint32_t> order(cells.size());
  std::iota(order.begin(), order.end(), 0);
  auto before = [&key](uint32_t a, uint32_t b) { return key(a) < key(b); };
  // Most files hold their cells in row order already.
  if (!std::is_sorted(order.begin(), order.end(), before)) {
    std::stable_sort(order.begin(), order.end(), before);
  }
  // Each address's last record kept, in place: a full sheet's order is 2 MB.
  std::size_t kept = 0;
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (n + 1 < order.size() && key(order[n + 1]) == key(order[n])) continue;
    order[kept++] = order[n];
  }
  order.resize(kept);
  return order;
}

WorksheetRecords WalkWorksheetRecords(const std::vector<uint8_t>& bytes) {
  // The later releases' workbooks, which the program refuses, the workbook reads.
  FamilyTest family = TellFileFamily(bytes.data(), std::min(bytes.size(), FamilyTestBytes));
  if (family.Family == FileFamily::Release3) return WalkRelease3Records(bytes);
  ByteStream stream(bytes.data(), bytes.size());
  RecordsCollector collector;
  WalkRecords(stream, {&collector});
  return std::move(collector.Records);
}
