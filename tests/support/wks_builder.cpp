// Writes small WKS worksheet files record by record, for test fixtures and examples.
#include "support/wks_builder.h"

#include "support/little_endian_bytes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "util/text_helpers.h"

namespace {

constexpr int SheetColumns = 256;
constexpr int TitleBytes = 40;
constexpr int LegendBytes = 20;

// Body offsets of the graph settings.
constexpr int TypeOffset = 104;
constexpr int GridOffset = 105;
constexpr int ScaleFlagsOffset = 106;
constexpr int LineFormatsOffset = 107;
constexpr int XScaleModeOffset = 119;
constexpr int XLowOffset = 120;
constexpr int XHighOffset = 128;
constexpr int YScaleModeOffset = 136;
constexpr int YLowOffset = 137;
constexpr int YHighOffset = 145;
constexpr int TitleOffsets[4] = {153, 193, 233, 273};
constexpr int LegendsOffset = 313;
constexpr int XFormatOffset = 433;
constexpr int YFormatOffset = 434;
constexpr int XDivisionsOffset = 435;
constexpr int YDivisionsOffset = 436;
constexpr int RangeBytes = 8;

void PutWord(std::vector<uint8_t>& b, uint16_t w) { AppendLittleEndianWord(b, w); }

void PutWordAt(std::vector<uint8_t>& b, int offset, uint16_t w) {
  b[offset] = static_cast<uint8_t>(w & 0xFF);
  b[offset + 1] = static_cast<uint8_t>(w >> 8);
}

void PutRange(std::vector<uint8_t>& b, int slot, const WksRange& r) {
  int at = slot * RangeBytes;
  PutWordAt(b, at, r.FirstColumn);
  PutWordAt(b, at + 2, r.FirstRow);
  PutWordAt(b, at + 4, r.LastColumn);
  PutWordAt(b, at + 6, r.LastRow);
}

void PutDouble(std::vector<uint8_t>& b, int offset, double v) {
  std::array<uint8_t, 8> d = DoubleBytes(v);
  std::memcpy(&b[offset], d.data(), d.size());
}

// text cut to the field; a shorter text keeps the zero bytes behind it.
void PutText(std::vector<uint8_t>& b, int offset, int fieldBytes, const std::string& text) {
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(fieldBytes));
  std::memcpy(&b[offset], text.data(), n);
}

// "A".."IV" then a 1-based row number up to 65536, from position pos; advances pos.
bool ParseCellName(const std::string& s, std::size_t& pos, WksCell& cell) {
  int row = 0, column = 0;
  if (!ReadCellName(s, pos, row, column) || column >= SheetColumns || row > UINT16_MAX) {
    return false;
  }
  cell.Column = static_cast<uint16_t>(column);
  cell.Row = static_cast<uint16_t>(row);
  return true;
}

WksCell CellFromName(const std::string& name) {
  WksCell cell(0, 0);
  std::size_t pos = 0;
  if (!ParseCellName(name, pos, cell) || pos != name.size()) {
    throw std::invalid_argument("not a cell name: \"" + name + "\"");
  }
  return cell;
}

}  // namespace

WksCell::WksCell(const char* name) : WksCell(CellFromName(name)) {}
WksCell::WksCell(const std::string& name) : WksCell(CellFromName(name)) {}

WksRange::WksRange(const char* text) : WksRange(std::string(text)) {}

WksRange::WksRange(const std::string& text) {
  if (text.empty()) return;
  WksCell first(0, 0);
  std::size_t pos = 0;
  bool ok = ParseCellName(text, pos, first);
  WksCell last = first;
  if (ok && pos < text.size()) {
    if (text[pos] != '.') ok = false;
    while (ok && pos < text.size() && text[pos] == '.') ++pos;
    ok = ok && ParseCellName(text, pos, last) && pos == text.size();
  }
  if (!ok) throw std::invalid_argument("not a range: \"" + text + "\"");
  FirstColumn = first.Column;
  FirstRow = first.Row;
  LastColumn = last.Column;
  LastRow = last.Row;
}

GraphSpec& GraphSpec::ManualX(double low, double high) {
  XScaleMode = 1;
  XLow = low;
  XHigh = high;
  return *this;
}

GraphSpec& GraphSpec::ManualY(double low, double high) {
  YScaleMode = 1;
  YLow = low;
  YHigh = high;
  return *this;
}

double DoubleOfBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::array<uint8_t, 8> DoubleBytes(double value) {
  std::array<uint8_t, 8> b{};
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(bits >> (8 * i));
  return b;
}

std::vector<uint8_t> GraphBody(const GraphSpec& graph) {
  std::vector<uint8_t> b(FullGraphBodyLength, 0);
  PutRange(b, 0, graph.X);
  for (int k = 0; k < 6; ++k) {
    PutRange(b, 1 + k, graph.Series[k]);
    PutRange(b, 7 + k, graph.DataLabels[k]);
  }
  b[TypeOffset] = graph.Type;
  b[GridOffset] = graph.GridLines;
  b[ScaleFlagsOffset] = graph.ScaleFlags;
  for (int k = 0; k < 6; ++k) b[LineFormatsOffset + k] = graph.LineFormats[k];
  b[XScaleModeOffset] = graph.XScaleMode;
  PutDouble(b, XLowOffset, graph.XLow);
  PutDouble(b, XHighOffset, graph.XHigh);
  b[YScaleModeOffset] = graph.YScaleMode;
  PutDouble(b, YLowOffset, graph.YLow);
  PutDouble(b, YHighOffset, graph.YHigh);
  const std::string* titles[4] = {&graph.Title1, &graph.Title2, &graph.XTitle, &graph.YTitle};
  for (int n = 0; n < 4; ++n) PutText(b, TitleOffsets[n], TitleBytes, *titles[n]);
  for (int k = 0; k < 6; ++k)
    PutText(b, LegendsOffset + k * LegendBytes, LegendBytes, graph.Legends[k]);
  b[XFormatOffset] = graph.XFormat;
  b[YFormatOffset] = graph.YFormat;
  b[XDivisionsOffset] = graph.XDivisions;
  b[YDivisionsOffset] = graph.YDivisions;
  b.resize(graph.BodyLength > 0 ? static_cast<std::size_t>(graph.BodyLength) : 0, 0);
  for (const auto& [offset, value] : graph.Patches) {
    if (offset >= 0 && static_cast<std::size_t>(offset) < b.size()) b[offset] = value;
  }
  return b;
}

void WksBuilder::Word(uint16_t w) { PutWord(bytes_, w); }

void WksBuilder::Append(const std::vector<uint8_t>& b) {
  bytes_.insert(bytes_.end(), b.begin(), b.end());
}

WksBuilder& WksBuilder::Raw(uint16_t opcode, const std::vector<uint8_t>& body) {
  return RawWithLength(opcode, static_cast<int16_t>(body.size()), body);
}

WksBuilder& WksBuilder::RawWithLength(uint16_t opcode, int16_t length,
                                      const std::vector<uint8_t>& body) {
  Word(opcode);
  Word(static_cast<uint16_t>(length));
  Append(body);
  return *this;
}

WksBuilder& WksBuilder::RawBytes(const std::vector<uint8_t>& bytes) {
  Append(bytes);
  return *this;
}

WksBuilder& WksBuilder::Zeros(std::size_t count) {
  bytes_.insert(bytes_.end(), count, 0);
  return *this;
}

WksBuilder& WksBuilder::Bof(uint16_t version) {
  std::vector<uint8_t> body;
  PutWord(body, version);
  return Raw(wks_opcode::Bof, body);
}

WksBuilder& WksBuilder::WorkbookBof(uint16_t version) {
  constexpr int WorkbookBofBytes = 26;
  constexpr uint16_t WorkbookSecondWord = 0x0004;
  std::vector<uint8_t> body;
  PutWord(body, version);
  PutWord(body, WorkbookSecondWord);
  body.resize(WorkbookBofBytes, 0);
  return Raw(wks_opcode::Bof, body);
}

WksBuilder& WksBuilder::Eof() { return Raw(wks_opcode::Eof, {}); }

std::vector<uint8_t> WksBuilder::CellHeader(WksCell cell, uint8_t format) const {
  constexpr uint16_t DefaultStyle = 0xFF0F;
  if (pagedCells_) {
    std::vector<uint8_t> b{static_cast<uint8_t>(cell.Column), page_};
    PutWord(b, cell.Row);
    PutWord(b, DefaultStyle);
    return b;
  }
  std::vector<uint8_t> b{format};
  PutWord(b, cell.Column);
  PutWord(b, cell.Row);
  return b;
}

WksBuilder& WksBuilder::QuattroLabel(WksCell cell, const std::string& text, uint8_t format) {
  std::vector<uint8_t> b = CellHeader(cell, format);
  std::string prefix = text.substr(0, 1);
  std::string rest = text.size() > 1 ? text.substr(1) : "";
  b.insert(b.end(), prefix.begin(), prefix.end());
  b.push_back(static_cast<uint8_t>(rest.size()));
  b.insert(b.end(), rest.begin(), rest.end());
  b.push_back(0);
  return Raw(wks_opcode::Label, b);
}

// The code (a lone return) and an empty reference list, whose start the offset words give,
// counted from after the length word: WQ1 has two of them, a notebook one.
WksBuilder& WksBuilder::QuattroFormula(WksCell cell, double value, uint8_t format) {
  std::vector<uint8_t> b = CellHeader(cell, format);
  std::array<uint8_t, 8> d = DoubleBytes(value);
  b.insert(b.end(), d.begin(), d.end());
  const uint16_t offsetWords = pagedCells_ ? 1 : 2;
  const uint16_t length = static_cast<uint16_t>(2 * offsetWords + 1);
  PutWord(b, length);
  for (int k = 0; k < offsetWords; ++k) PutWord(b, length);
  b.push_back(0x03);
  return Raw(wks_opcode::Formula, b);
}

WksBuilder& WksBuilder::PagedCells() {
  pagedCells_ = true;
  return *this;
}

WksBuilder& WksBuilder::QuattroPage(uint16_t page) {
  constexpr uint16_t PageStart = 0xDC;
  page_ = static_cast<uint8_t>(page);
  std::vector<uint8_t> body;
  PutWord(body, page);
  return Raw(PageStart, body);
}

WksBuilder& WksBuilder::QuattroPageEnd() {
  constexpr uint16_t PageEnd = 0xDD;
  page_ = 0;
  return Raw(PageEnd, {});
}

WksBuilder& WksBuilder::SymphonyGraph(const std::string& name, const GraphSpec& graph) {
  constexpr uint16_t SymphonyGraphRecord = 0x40;
  return Raw(SymphonyGraphRecord, NamedBody(name, graph));
}

WksBuilder& WksBuilder::SymphonyGraphName(const std::string& name) {
  constexpr uint16_t SymphonyGraphNameRecord = 0x41;
  std::vector<uint8_t> b(GraphNameFieldBytes, 0);
  std::memcpy(b.data(), name.data(), std::min(name.size(), b.size()));
  return Raw(SymphonyGraphNameRecord, b);
}

WksBuilder& WksBuilder::Blank(WksCell cell, uint8_t format) {
  return Raw(wks_opcode::Blank, CellHeader(cell, format));
}

WksBuilder& WksBuilder::Integer(WksCell cell, int16_t value, uint8_t format) {
  std::vector<uint8_t> b = CellHeader(cell, format);
  PutWord(b, static_cast<uint16_t>(value));
  return Raw(wks_opcode::Integer, b);
}

WksBuilder& WksBuilder::Number(WksCell cell, double value, uint8_t format) {
  std::vector<uint8_t> b = CellHeader(cell, format);
  std::array<uint8_t, 8> d = DoubleBytes(value);
  b.insert(b.end(), d.begin(), d.end());
  return Raw(wks_opcode::Number, b);
}

WksBuilder& WksBuilder::Label(WksCell cell, const std::string& text, uint8_t format) {
  std::vector<uint8_t> b = CellHeader(cell, format);
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
  return Raw(wks_opcode::Label, b);
}

WksBuilder& WksBuilder::Formula(WksCell cell, double value, const std::vector<uint8_t>& code,
                                uint8_t format) {
  std::vector<uint8_t> b = CellHeader(cell, format);
  std::array<uint8_t, 8> d = DoubleBytes(value);
  b.insert(b.end(), d.begin(), d.end());
  PutWord(b, static_cast<uint16_t>(code.size()));
  b.insert(b.end(), code.begin(), code.end());
  return Raw(wks_opcode::Formula, b);
}

double FormulaTextValue() {
  const uint64_t bits = 0x7FF8000000000000ULL;  // exponent 7FFh, fraction not 0
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

WksBuilder& WksBuilder::String(WksCell cell, const std::string& text) {
  std::vector<uint8_t> b = CellHeader(cell, DefaultCellFormat);
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
  return Raw(wks_opcode::String, b);
}

WksBuilder& WksBuilder::Graph(const GraphSpec& graph) {
  return Raw(wks_opcode::Graph, GraphBody(graph));
}

std::vector<uint8_t> WksBuilder::NamedBody(const std::string& name, const GraphSpec& graph) const {
  std::vector<uint8_t> b(GraphNameFieldBytes, 0);
  std::memcpy(b.data(), name.data(), std::min(name.size(), b.size()));
  std::vector<uint8_t> body = GraphBody(graph);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

WksBuilder& WksBuilder::NamedGraph(const std::string& name, const GraphSpec& graph) {
  return Raw(wks_opcode::NamedGraph, NamedBody(name, graph));
}

bool WksBuilder::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes_.data()),
            static_cast<std::streamsize>(bytes_.size()));
  return static_cast<bool>(out);
}

GraphSpec ThreeMonthsGraph(uint8_t type) {
  GraphSpec g;
  g.Type = type;
  g.X = "A1..A3";
  g.Series[0] = "B1..B3";
  return g;
}
