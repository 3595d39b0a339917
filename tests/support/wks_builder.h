// Writes small WKS worksheet files record by record, for test fixtures and examples.
//
//   WksBuilder sheet;
//   GraphSpec g;
//   g.X = "A1..A3";
//   g.Series[0] = "B1..B3";
//   g.Title1 = "Sales";
//   sheet.Bof().Label("A1", "'Jan").Number("B1", 10).Graph(g).NamedGraph("SALES", g).Eof();
//   sheet.WriteTo(path);
//
// Other families: Bof(version) and WorkbookBof(version) give the first record; Quattro Pro
// files take QuattroLabel and QuattroFormula, notebooks (WQ2) PagedCells and QuattroPage;
// Symphony files SymphonyGraph and SymphonyGraphName.
//
// Damaged files come from Raw, RawWithLength, RawBytes and Zeros; GraphBody gives the bytes
// of a graph body for records that are cut or padded by hand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// WKS record opcodes.
namespace wks_opcode {
constexpr uint16_t Bof = 0;
constexpr uint16_t Eof = 1;
constexpr uint16_t Blank = 12;
constexpr uint16_t Integer = 13;
constexpr uint16_t Number = 14;
constexpr uint16_t Label = 15;
constexpr uint16_t Formula = 16;
constexpr uint16_t Graph = 45;
constexpr uint16_t String = 51;
constexpr uint16_t NamedGraph = 46;
}  // namespace wks_opcode

constexpr uint16_t WksVersion = 0x0404;  // BOF body of a 1-2-3 worksheet
constexpr uint16_t Wk1Version = 0x0406;  // 1-2-3 release 2
constexpr uint16_t SymphonyVersion = 0x0405;
constexpr uint16_t Wq1Version = 0x5120;          // Quattro Pro for DOS
constexpr uint16_t Wq2Version = 0x5121;          // Quattro Pro for DOS notebook, with pages
constexpr int Wq1GraphBodyLength = 714;          // Quattro's GRAPH record in a real WQ1
constexpr int Wq2GraphBodyLength = 770;          // and in a real WQ2
constexpr int SymphonyGraphBodyLength = 483;     // Symphony's graph record after its name field
constexpr uint8_t DefaultCellFormat = 0xFF;      // the worksheet's default format
constexpr uint16_t UndefinedRangeWord = 0xFFFF;  // first column of a range left undefined
constexpr int GraphBodyLength = 437;             // GRAPH body of 1-2-3 files
constexpr int OldGraphBodyLength = 435;          // GRAPH body of older files
constexpr int FullGraphBodyLength = 441;         // the whole in-memory GraphDef
constexpr int GraphNameFieldBytes = 16;

// A cell address as the file holds it: 0-based column and row, any 16-bit values (so
// addresses outside the sheet can be written).
struct WksCell {
  uint16_t Column = 0;
  uint16_t Row = 0;
  WksCell(uint16_t column, uint16_t row) : Column(column), Row(row) {}
  // A cell name such as "A1", "IV2048" (throws std::invalid_argument when malformed).
  WksCell(const char* name);
  WksCell(const std::string& name);
};

// A graph range as the file holds it: first column, first row, last column, last row.
struct WksRange {
  uint16_t FirstColumn = UndefinedRangeWord;
  uint16_t FirstRow = 0;
  uint16_t LastColumn = UndefinedRangeWord;
  uint16_t LastRow = 0;
  WksRange() = default;  // undefined
  WksRange(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn, uint16_t lastRow)
      : FirstColumn(firstColumn), FirstRow(firstRow), LastColumn(lastColumn), LastRow(lastRow) {}
  // "A1..A5", "A1.A5" or a single cell "B3"; "" is undefined (throws when malformed).
  WksRange(const char* text);
  WksRange(const std::string& text);
};

// One graph as a GRAPH or named GRAPH record holds it. The defaults load like the program's
// default graph (no ranges, type 0, lines and markers, automatic scales, formats 0x01 and
// 0x02, 5 divisions).
struct GraphSpec {
  WksRange X;
  std::array<WksRange, 6> Series;                        // A..F
  std::array<WksRange, 6> DataLabels;                    // A..F
  uint8_t Type = 0;                                      // 0 Line, 1 Bar, 2 Pie, 3 Stack, 4 Xy
  uint8_t GridLines = 0;                                 // bit 0 horizontal, bit 1 vertical
  uint8_t ScaleFlags = 0;                                // bit 7 log X, bit 6 log Y
  std::array<uint8_t, 6> LineFormats{3, 3, 3, 3, 3, 3};  // bit 0 lines, 1 markers, 2 drops
  uint8_t XScaleMode = 0;                                // 0 automatic, else manual
  double XLow = 0;
  double XHigh = 0;
  uint8_t YScaleMode = 0;
  double YLow = 0;
  double YHigh = 0;
  std::string Title1, Title2, XTitle, YTitle;  // cut to 40 bytes (40 leave no zero byte)
  std::array<std::string, 6> Legends;          // cut to 20 bytes (20 leave no zero byte)
  uint8_t XFormat = 0x01;
  uint8_t YFormat = 0x02;
  uint8_t XDivisions = 5;
  uint8_t YDivisions = 5;
  int BodyLength = GraphBodyLength;  // bytes written: shorter cuts the body, longer pads zeros
  std::vector<std::pair<int, uint8_t>> Patches;  // (body offset, byte) written last

  // Manual scales in one call.
  GraphSpec& ManualX(double low, double high);
  GraphSpec& ManualY(double low, double high);
};

// A graph of the given type over three months: X A1..A3, series A B1..B3, as many fixtures
// chart them.
GraphSpec ThreeMonthsGraph(uint8_t type);

// The graph body of graph: graph.BodyLength bytes.
std::vector<uint8_t> GraphBody(const GraphSpec& graph);

// The stored value of a formula whose value is a text: a NaN the STRING record explains.
double FormulaTextValue();

// The bytes of a double, low byte first.
std::array<uint8_t, 8> DoubleBytes(double value);
// The double of a bit pattern (NA, ERR and string results are NaN patterns).
double DoubleOfBits(uint64_t bits);

class WksBuilder {
 public:
  WksBuilder& Bof(uint16_t version = WksVersion);
  // The 26-byte BOF of 1-2-3 release 3 and later: version, 0004h, zero bytes.
  WksBuilder& WorkbookBof(uint16_t version);
  WksBuilder& Eof();

  WksBuilder& Blank(WksCell cell, uint8_t format = DefaultCellFormat);
  WksBuilder& Integer(WksCell cell, int16_t value, uint8_t format = DefaultCellFormat);
  WksBuilder& Number(WksCell cell, double value, uint8_t format = DefaultCellFormat);
  // text as the file holds it, label prefix included ("'Jan", "^Total"); a zero byte follows.
  WksBuilder& Label(WksCell cell, const std::string& text, uint8_t format = DefaultCellFormat);
  // A formula with its last computed value and its code bytes (by default a lone return).
  WksBuilder& Formula(WksCell cell, double value, const std::vector<uint8_t>& code = {0x03},
                      uint8_t format = DefaultCellFormat);
  // The text value of the formula just written at cell (a STRING record); the formula's
  // stored value marks it as a text (FormulaTextValue).
  WksBuilder& String(WksCell cell, const std::string& text);

  // Quattro Pro: text is the prefix character and the text, written as prefix, length byte,
  // text, zero byte; a formula holds value and a lone return, with no references.
  WksBuilder& QuattroLabel(WksCell cell, const std::string& text,
                           uint8_t format = DefaultCellFormat);
  WksBuilder& QuattroFormula(WksCell cell, double value, uint8_t format = DefaultCellFormat);
  // From here on, cell records take the notebook's header (column byte, page byte, row word,
  // style word; the format argument is not written) and formulas its layout.
  WksBuilder& PagedCells();
  // The page records of a notebook: cells after QuattroPage(n) lie on page n (their page
  // byte says so too) until QuattroPageEnd.
  WksBuilder& QuattroPage(uint16_t page);
  WksBuilder& QuattroPageEnd();

  // Symphony's graph record: a 16-byte name, then the graph body (graph.BodyLength bytes;
  // SymphonyGraphBodyLength for Symphony's own length).
  WksBuilder& SymphonyGraph(const std::string& name, const GraphSpec& graph);
  WksBuilder& SymphonyGraphName(const std::string& name);

  WksBuilder& Graph(const GraphSpec& graph);
  // name is written into the 16-byte name field, zero-padded; 16 or more bytes fill it
  // without a zero byte.
  WksBuilder& NamedGraph(const std::string& name, const GraphSpec& graph);

  // A record whose length is the size of body.
  WksBuilder& Raw(uint16_t opcode, const std::vector<uint8_t>& body);
  // A record declaring length while body holds what actually follows (damaged files).
  WksBuilder& RawWithLength(uint16_t opcode, int16_t length, const std::vector<uint8_t>& body);
  // Bytes appended as they are, outside any record.
  WksBuilder& RawBytes(const std::vector<uint8_t>& bytes);
  // A run of zero bytes, as real files hold between records.
  WksBuilder& Zeros(std::size_t count);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  // Writes the file (replacing it); false when it cannot be written.
  bool WriteTo(const std::string& path) const;

 private:
  void Word(uint16_t w);
  void Append(const std::vector<uint8_t>& b);
  std::vector<uint8_t> CellHeader(WksCell cell, uint8_t format) const;
  std::vector<uint8_t> NamedBody(const std::string& name, const GraphSpec& graph) const;

  std::vector<uint8_t> bytes_;
  bool pagedCells_ = false;  // cell headers of a Quattro Pro notebook
  uint8_t page_ = 0;         // their page byte
};
