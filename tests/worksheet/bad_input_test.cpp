// Broken and hostile worksheets: the reader stays within the file and each record, and keeps
// what it read consistent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "pc/heap.h"
#include "state/io_error.h"
#include "support/program_cells.h"
#include "support/wks_builder.h"
#include "support/worksheet_fixture.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_reader.h"
#include "worksheet/worksheet_records.h"

namespace {

struct ExpectedCell {
  const char* Name;
  uint8_t Type;
  double Value;
};

std::vector<uint8_t> CellHeader(uint16_t column, uint16_t row) {
  return {0xFF, static_cast<uint8_t>(column), static_cast<uint8_t>(column >> 8),
          static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8)};
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<uint8_t> Double(double v) {
  std::array<uint8_t, 8> b = DoubleBytes(v);
  return std::vector<uint8_t>(b.begin(), b.end());
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A whole record's bytes as the builder writes it.
std::vector<uint8_t> RecordBytes(const std::function<void(WksBuilder&)>& write) {
  WksBuilder b;
  write(b);
  return b.Bytes();
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

int CellCount() {
  int n = 0;
  for (CellRec* first : CellStore) {
    for (CellRec* c = first; c != nullptr; c = c->NextInRow) ++n;
  }
  return n;
}

// Bits of a formula value 1-2-3 writes for ERR: an infinity/NaN pattern ending F0 7F.
const std::vector<uint8_t> ErrValue = {0, 0, 0, 0, 0, 0, 0xF0, 0x7F};

GraphSpec RangedGraph() {
  GraphSpec g;
  g.X = "A1..A3";
  g.Series[0] = "B1..B3";
  g.Series[1] = "C1..C3";
  g.Type = 1;
  g.ManualY(-5, 50);
  g.Title1 = "Shortened";
  return g;
}

struct TestCase {
  const char* Name;
  std::function<void(WksBuilder&)> Write;  // what follows BOF and A1 = 1
  std::vector<ExpectedCell> Cells;         // beside A1
  const char* Problem;
  std::function<void()> Check;  // graphs and anything else
};

TEST(BadInputTest, DamagedWorksheetsLoadWhatTheyHoldAndNoMore) {
  // clang-format off
  const TestCase cases[] = {
      {"file ends inside a record",
       [](WksBuilder& b) { b.RawBytes(Cut(RecordBytes([](WksBuilder& r) { r.Number("A2", 2); }), 9)); },
       {}, ProblemCutRecord, nullptr},
      {"file ends inside a record header", [](WksBuilder& b) { b.RawBytes({0x0E, 0x00, 0x0D}); }, {},
       ProblemCutRecord, nullptr},
      {"record length runs past the end",
       [](WksBuilder& b) { b.RawWithLength(14, 30, CellHeader(0, 1) + Double(2)).Raw(14, {}); }, {},
       ProblemCutRecord, nullptr},
      {"graph record cut by the end of the file",
       [](WksBuilder& b) { b.RawBytes(Cut(RecordBytes([](WksBuilder& r) { r.Graph(RangedGraph()); }), 200)); },
       {}, ProblemCutRecord, [] { EXPECT_FALSE(IsRangeDefined(XRange(CurrentGraph))); }},
      {"file ends without its end record", [](WksBuilder& b) { b.Number("A2", 2); },
       {{"A2", NumberCell, 2}}, ProblemNoEofRecord, nullptr},
      {"record length above 2048",
       [](WksBuilder& b) { b.RawWithLength(99, 2049, std::vector<uint8_t>(2049)).Number("A2", 2).Eof(); },
       {}, ProblemBadLength, nullptr},
      {"negative record length", [](WksBuilder& b) { b.RawWithLength(14, -5, {}).Number("A2", 2).Eof(); },
       {}, ProblemBadLength, nullptr},
      {"record of 2048 bytes is read",
       [](WksBuilder& b) { b.Raw(99, std::vector<uint8_t>(2048, 1)).Number("A2", 2).Eof(); },
       {{"A2", NumberCell, 2}}, "", nullptr},
      {"zero-byte runs between records",
       [](WksBuilder& b) { b.Zeros(8).Number("A2", 2).Zeros(4).Number("A3", 3).Zeros(400).Eof(); },
       {{"A2", NumberCell, 2}, {"A3", NumberCell, 3}}, "", nullptr},
      {"empty records of other kinds",
       [](WksBuilder& b) { b.Raw(14, {}).Raw(15, {}).Raw(45, {}).Raw(46, {}).Number("A2", 2).Eof(); },
       {{"A2", NumberCell, 2}}, "", nullptr},
      {"cell records too short for their fields",
       [](WksBuilder& b) {
         b.Raw(12, {0xFF, 1, 0}).Raw(13, CellHeader(0, 1) + std::vector<uint8_t>{5})
             .Raw(14, CellHeader(0, 2) + Cut(Double(2), 7)).Raw(15, CellHeader(0, 3))
             .Raw(16, CellHeader(0, 4) + Double(3) + std::vector<uint8_t>{0})
             .Number("A6", 6).Eof();
       },
       {{"A5", NumberCell, 3}, {"A6", NumberCell, 6}}, "", nullptr},
      {"cell records longer than their fields",
       [](WksBuilder& b) {
         b.Raw(14, CellHeader(0, 1) + Double(2) + Text("EXTRA!!"))
             .Raw(13, CellHeader(0, 2) + std::vector<uint8_t>{3, 0} + Double(99))
             .Raw(12, CellHeader(0, 3) + std::vector<uint8_t>(20, 0x0E))
             .Raw(0, {4, 4, 1, 0, 0, 0}).Number("A5", 5).Eof();
       },
       {{"A2", NumberCell, 2}, {"A3", IntegerCell, 3}, {"A4", EmptyCell, 0}, {"A5", NumberCell, 5}},
       "", nullptr},
      {"label without its zero byte",
       [](WksBuilder& b) { b.Raw(15, CellHeader(0, 1) + Text("'abc")).Number("A3", 3).Eof(); },
       {{"A2", LabelCell, 0}, {"A3", NumberCell, 3}}, "",
       [] { EXPECT_EQ(CellLabel(FindCell(1, 0)), "'abc"); }},
      {"label with a zero byte inside",
       [](WksBuilder& b) { b.Raw(15, CellHeader(0, 1) + Text(std::string("'ab\0cd\0", 7))).Eof(); },
       {{"A2", LabelCell, 0}}, "",
       [] { EXPECT_EQ(CellLabel(FindCell(1, 0)), "'ab"); }},
      {"label records of 240 bytes and more",
       [](WksBuilder& b) { b.Label("A2", "'" + std::string(300, 'x')).Label("A3", "'" + std::string(235, 'y')).Eof(); },
       {{"A2", LabelCell, 0}, {"A3", LabelCell, 0}}, "",
       [] {
         EXPECT_EQ(CellLabel(FindCell(1, 0)), "'" + std::string(239, 'x')) << "the first 240 characters";
         EXPECT_EQ(CellLabel(FindCell(2, 0)), "'" + std::string(235, 'y'));
       }},
      {"label shorter than its zero byte needs",
       [](WksBuilder& b) { b.Raw(15, CellHeader(0, 1)).Label("A3", "'x").Eof(); },
       {{"A3", LabelCell, 0}}, "", nullptr},
      {"cells outside the sheet",
       [](WksBuilder& b) {
         b.Number(WksCell(0, 2048), 1).Number(WksCell(256, 0), 1).Integer(WksCell(0xFFFF, 0xFFFF), 1)
             .Label(WksCell(0, 40000), "'x").Blank(WksCell(300, 300)).Formula(WksCell(0x8000, 0), 1)
             .Number("A2", 2).Eof();
       },
       {{"A2", NumberCell, 2}}, "", nullptr},
      {"NaN, infinite and too large doubles",
       [](WksBuilder& b) {
         b.Number("A2", NAN).Number("A3", INFINITY).Number("A4", -1e300)
             .Raw(16, CellHeader(0, 4) + ErrValue + std::vector<uint8_t>{1, 0, 3})
             .Number("A6", 1e-300).Number("A7", -std::ldexp(1.0, 126)).Eof();
       },
       {{"A2", EmptyCell, 0}, {"A3", EmptyCell, 0}, {"A4", EmptyCell, 0}, {"A5", EmptyCell, 0},
        {"A6", NumberCell, 0}, {"A7", NumberCell, -std::ldexp(1.0, 126)}},
       "", nullptr},
      {"formula code lengths that do not fit keep the stored value",
       [](WksBuilder& b) {
         b.Raw(16, CellHeader(0, 1) + Double(2) + std::vector<uint8_t>{0xFF, 0xFF, 3})
             .Raw(16, CellHeader(0, 2) + Double(3) + std::vector<uint8_t>{50, 0, 3, 3, 3})
             .Raw(16, CellHeader(0, 3) + Double(4) + std::vector<uint8_t>{241, 0} + std::vector<uint8_t>(200))
             .Raw(16, CellHeader(0, 4) + Double(5) + std::vector<uint8_t>{1, 0, 3, 0xEE, 0xEE})
             .Formula("A6", 6, std::vector<uint8_t>(240, 3))
             .Number("A7", 7).Eof();
       },
       {{"A2", NumberCell, 2}, {"A3", NumberCell, 3}, {"A4", NumberCell, 4}, {"A5", NumberCell, 5},
        {"A6", NumberCell, 6}, {"A7", NumberCell, 7}},
       "", nullptr},
      {"graph body shorter than its ranges",
       [](WksBuilder& b) {
         GraphSpec g = RangedGraph();
         g.BodyLength = 12;
         b.Graph(g).Number("D1", 4).Eof();
       },
       {{"A3", EmptyCell, 0}, {"D1", NumberCell, 4}}, "",
       [] {
         EXPECT_TRUE(IsRangeDefined(XRange(CurrentGraph)));
         EXPECT_FALSE(IsRangeDefined(SeriesRange(CurrentGraph, 1)));
         EXPECT_EQ(GraphByte(CurrentGraph, graph_offset::GraphType), 0);
       }},
      {"graph body ending inside the scale limits",
       [](WksBuilder& b) {
         GraphSpec g = RangedGraph();
         g.ManualX(-2.5, 8);
         g.BodyLength = 130;
         b.Graph(g).Eof();
       },
       {{"A3", EmptyCell, 0}, {"B1", EmptyCell, 0}, {"B3", EmptyCell, 0}, {"C1", EmptyCell, 0},
        {"C3", EmptyCell, 0}},
       "",
       [] {
         EXPECT_EQ(GraphLimit(CurrentGraph, graph_offset::XLow), -2.5);
         EXPECT_EQ(GraphLimit(CurrentGraph, graph_offset::XHigh), 0.0) << "not reached: not converted";
         EXPECT_EQ(GraphByte(CurrentGraph, graph_offset::GraphType), 1);
       }},
      {"named graph shorter than its name field",
       [](WksBuilder& b) { b.Raw(46, Text("SHORT")).Number("A2", 2).Eof(); },
       {{"A2", NumberCell, 2}}, "", [] { EXPECT_EQ(NamedGraphCount, 0); }},
      {"named graph body shorter than its ranges",
       [](WksBuilder& b) {
         GraphSpec g = RangedGraph();
         g.BodyLength = 20;
         b.NamedGraph("BRIEF", g).Number("A2", 2).Eof();
       },
       {{"A2", NumberCell, 2}, {"A3", EmptyCell, 0}, {"B1", EmptyCell, 0}, {"B3", EmptyCell, 0}}, "",
       [] {
         ASSERT_EQ(NamedGraphCount, 1);
         const GraphDef& g = *NamedGraphTable[1].Definition;
         EXPECT_EQ(NamedGraphTable[1].Name, "BRIEF");
         EXPECT_TRUE(IsRangeDefined(SeriesRange(g, 1)));
         EXPECT_FALSE(IsRangeDefined(SeriesRange(g, 2)));
         EXPECT_EQ(GraphByte(g, graph_offset::XDivisions), 5);
       }},
      {"graph ranges outside the sheet",
       [](WksBuilder& b) {
         GraphSpec g;
         g.X = WksRange(0, 5000, 0, 5010);
         g.Series[0] = WksRange(300, 0, 301, 0);
         g.Series[1] = WksRange(3, 0, 3, 9000);
         g.Series[2] = WksRange(0xFFFF, 0, 0xFFFF, 0);
         g.Series[3] = WksRange(0xFFFF, 0xFFFF, 4, 4);
         b.Graph(g).Number("A2", 2).Eof();
       },
       {{"A2", NumberCell, 2}, {"D1", EmptyCell, 0}, {"E5", EmptyCell, 0}}, "",
       [] {
         EXPECT_FALSE(IsRangeDefined(XRange(CurrentGraph)));
         EXPECT_FALSE(IsRangeDefined(SeriesRange(CurrentGraph, 1)));
         const RangeRef& b = SeriesRange(CurrentGraph, 2);
         ASSERT_TRUE(IsRangeDefined(b));
         EXPECT_EQ(b.First, b.Last);
         EXPECT_FALSE(IsRangeDefined(SeriesRange(CurrentGraph, 3)));
         EXPECT_FALSE(IsRangeDefined(SeriesRange(CurrentGraph, 4)));
       }},
      {"more than 50 named graphs",
       [](WksBuilder& b) {
         for (int i = 1; i <= 60; ++i) b.NamedGraph("N" + std::to_string(i), GraphSpec{});
         b.Number("A2", 2).Eof();
       },
       {{"A2", NumberCell, 2}}, "",
       [] {
         EXPECT_EQ(NamedGraphCount, 50);
         EXPECT_EQ(NamedGraphTable[50].Name, "N60");
         EXPECT_EQ(NamedGraphTable[49].Name, "N49");
       }},
      {"hostile graph names are only text",
       [](WksBuilder& b) {
         b.NamedGraph("..\\..\\EVIL", GraphSpec{}).NamedGraph("/tmp/x\x01\xFF", GraphSpec{}).Eof();
       },
       {}, "",
       [] {
         EXPECT_EQ(NamedGraphTable[1].Name, "..\\..\\EVIL");
         EXPECT_EQ(NamedGraphTable[2].Name, "/tmp/x\x01\xFF");
       }},
  };
  // clang-format on
  for (const TestCase& t : cases) {
    SCOPED_TRACE(t.Name);
    WksBuilder sheet;
    sheet.Bof().Number("A1", 1);
    t.Write(sheet);
    LoadWorksheetForTest(sheet);
    EXPECT_EQ(LoadProblem, t.Problem);
    EXPECT_FALSE(IOError);
    ASSERT_NE(FindCell(0, 0), nullptr);
    EXPECT_EQ(FindCell(0, 0)->CellValue, 1);
    for (const ExpectedCell& e : t.Cells) {
      SCOPED_TRACE(e.Name);
      WksCell at(e.Name);
      CellRec* cell = FindCell(static_cast<int16_t>(at.Row), static_cast<int16_t>(at.Column));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->CellType, e.Type);
      EXPECT_EQ(cell->CellValue, e.Value);
    }
    EXPECT_EQ(CellCount(), 1 + static_cast<int>(t.Cells.size()));
    if (t.Check) t.Check();
  }
}

// With little heap the load stops at the reserve; the cells read so far are whole.
TEST(BadInputTest, AHeapRefusalEndsTheLoadWithTheCellsReadSoFar) {
  constexpr uint32_t SmallHeap = 24 * 1024;
  constexpr int Rows = 2000;
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row < Rows; ++row)
    sheet.Label(WksCell(1, row), "'label " + std::to_string(row));
  sheet.Eof();
  StartMachineForTest(nullptr, SmallHeap);
  RecordsCollector collector;
  ListenToLoads(&collector);
  ReadWorksheetForTest(sheet);
  ListenToLoads(nullptr);
  EXPECT_EQ(LoadProblem, ProblemOutOfMemory);
  EXPECT_EQ(collector.Records.Problem, ProblemOutOfMemory);
  EXPECT_EQ(ProgramCellsDisagreement(collector.Records), "") << "the listener holds what was read";
  // The records read: the last cell made may have found no room for its label.
  int loaded = static_cast<int>(collector.Records.Cells.size());
  EXPECT_GT(loaded, 10);
  EXPECT_LT(loaded, Rows);
  EXPECT_LE(CellCount() - loaded, 1);
  for (int16_t row = 0; row < loaded; ++row) {
    CellRec* cell = FindCell(row, 1);
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->CellType, LabelCell);
  }
  EXPECT_GT(pc::HeapFreeBytes(), MemoryReserve - 600) << "nothing allocated deep below the reserve";
}

}  // namespace
