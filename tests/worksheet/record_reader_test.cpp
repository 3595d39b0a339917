// The worksheet reader: records into cells and graphs, the double conversion, the load's frame.
#include "worksheet/record_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "pc/display.h"
#include "pc/heap.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "state/io_error.h"
#include "state/settings.h"
#include "support/wks_builder.h"
#include "support/worksheet_fixture.h"
#include "tui/console.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"

namespace {

constexpr uint8_t EscKey = 27;

std::string RowText(const pc::Display& display, int row) {
  std::string text;
  for (int column = 0; column < pc::TextColumns; ++column) {
    text += static_cast<char>(display.CharAt(row, column));
  }
  return text;
}

// Gives Esc to every key wait and keeps the screens shown while waiting.
class EscapeHost : public pc::Host {
 public:
  void Present(const pc::Display& display) override { Screens.push_back(display); }
  std::optional<pc::KeyStroke> WaitKey(int) override {
    ++KeysGiven;
    return pc::KeyStroke{EscKey, 0x01};
  }
  bool InputClosed() const override { return false; }
  void Sleep(int) override {}
  uint64_t NowMs() override { return 0; }
  pc::LocalTime TimeOfDay() override { return {}; }
  void Tone(int, int) override {}
  void WriteStdout(const std::string&) override {}

  std::vector<pc::Display> Screens;
  int KeysGiven = 0;
};

TEST(DoubleToReal48Test, BytesOfTheSixByteReal) {
  struct TestCase {
    double Value;
    std::array<uint8_t, 6> Bytes;
  };
  const TestCase cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {100.5, {0x87, 0, 0, 0, 0, 0x49}},
      {-3.25, {0x82, 0, 0, 0, 0, 0xD0}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {0.0, {0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0}},
      {5e-324, {0, 0, 0, 0, 0, 0}},                                  // subnormal
      {0.1, {0x7D, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C}},                   // cut, not rounded
      {1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0, 0, 0, 0}},        // last kept bit
      {1.0 + std::ldexp(1.0, -40), {0x81, 0, 0, 0, 0, 0}},           // first dropped bit
      {std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},                // smallest
      {std::ldexp(1.0, -129), {0, 0, 0, 0, 0, 0}},                   // below the range
      {std::ldexp(1.0, 126), {0xFF, 0, 0, 0, 0, 0}},                 // largest exponent
      {std::ldexp(1.0, 127), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},  // beyond: saturates
      {-INFINITY, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {NAN, {0, 0, 0, 0, 0, 0}},
  };
  for (const TestCase& t : cases) {
    SCOPED_TRACE(t.Value);
    std::array<uint8_t, 8> b = DoubleBytes(t.Value);
    DoubleToReal48(b.data());
    EXPECT_EQ((std::array<uint8_t, 6>{b[0], b[1], b[2], b[3], b[4], b[5]}), t.Bytes);
  }
}

class RecordReaderTest : public ::testing::Test {
 protected:
  // The cell at a name such as "B3" after loading.
  static CellRec* Cell(const char* name) {
    WksCell c(name);
    return FindCell(static_cast<int16_t>(c.Row), static_cast<int16_t>(c.Column));
  }
  static int CellCount() {
    int n = 0;
    for (CellRec* first : CellStore) {
      for (CellRec* c = first; c != nullptr; c = c->NextInRow) ++n;
    }
    return n;
  }
};

TEST_F(RecordReaderTest, OnlyBofAndEofLeaveAnEmptyWorksheet) {
  WksBuilder sheet;
  sheet.Bof().Eof();
  LoadWorksheetForTest(sheet);
  EXPECT_EQ(CellCount(), 0);
  EXPECT_EQ(NamedGraphCount, 0);
  GraphDef defaults;
  SetDefaultGraph(defaults);
  EXPECT_EQ(std::memcmp(CurrentGraph.Settings, defaults.Settings, sizeof defaults.Settings), 0);
  EXPECT_FALSE(IsRangeDefined(XRange(CurrentGraph)));
  EXPECT_EQ(LoadProblem, "");
  EXPECT_FALSE(IOError);
}

TEST_F(RecordReaderTest, CellRecordsBecomeCells) {
  struct TestCase {
    const char* Name;
    uint8_t Type;
    double Value;
    uint8_t Format;
    std::string Label;
  };
  WksBuilder sheet;
  sheet.Bof()
      .Blank("A1", 0x21)
      .Integer("B1", -1)
      .Integer("C1", 32767, 0x02)
      .Number("D1", 2.5, 0x12)
      .Number("E1", 0.0)
      .Number("F1", -0.0)
      .Number("G1", 0.1)
      .Formula("H1", 42.75, {0x01, 0x00, 0x00, 0x00, 0x00, 0x03})
      .Label("A2", "'North", 0x00)
      .Label("B2", "")
      .Label("C2", "^" + std::string(232, 'x'))
      .Label("D2", "'" + std::string(233, 'y'))
      .Number("IV2048", 7)
      .Eof();
  LoadWorksheetForTest(sheet);
  const TestCase cases[] = {
      {"A1", EmptyCell, 0, 0x21, ""},
      {"B1", IntegerCell, -1, 0xFF, ""},
      {"C1", IntegerCell, 32767, 0x02, ""},
      {"D1", NumberCell, 2.5, 0x12, ""},
      {"E1", NumberCell, 0, 0xFF, ""},
      {"F1", NumberCell, 0, 0xFF, ""},
      {"G1", NumberCell, Real48ToDouble(Real48FromDoubleTruncated(0.1)), 0xFF, ""},
      {"H1", NumberCell, 42.75, 0xFF, ""},
      {"A2", LabelCell, 0, 0x00, "'North"},
      {"B2", LabelCell, 0, 0xFF, ""},
      {"C2", LabelCell, 0, 0xFF, "^" + std::string(232, 'x')},
      {"D2", LabelCell, 0, 0xFF, "'" + std::string(233, 'y')},
      {"IV2048", NumberCell, 7, 0xFF, ""},
  };
  for (const TestCase& t : cases) {
    SCOPED_TRACE(t.Name);
    CellRec* cell = Cell(t.Name);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->CellType, t.Type);
    EXPECT_EQ(cell->CellValue, t.Value);
    EXPECT_FALSE(std::signbit(cell->CellValue) && t.Value == 0) << "no negative zero";
    EXPECT_EQ(cell->CellFormat, t.Format);
    EXPECT_EQ(CellLabel(cell), t.Label);
  }
  EXPECT_EQ(CellCount(), 13) << "a LABEL record of 240 bytes is a label too";
  EXPECT_EQ(LoadProblem, "");
}

TEST_F(RecordReaderTest, TheLaterRecordForACellWins) {
  WksBuilder sheet;
  sheet.Bof().Label("B2", "'old", 0x01).Number("B2", 3.5, 0x22).Integer("B3", 4).Blank("B3").Eof();
  LoadWorksheetForTest(sheet);
  CellRec* b2 = Cell("B2");
  EXPECT_EQ(b2->CellType, NumberCell);
  EXPECT_EQ(b2->CellValue, 3.5);
  EXPECT_EQ(b2->CellFormat, 0x22);
  EXPECT_EQ(Cell("B3")->CellType, EmptyCell);
  EXPECT_EQ(Cell("B3")->CellValue, 0.0);
  EXPECT_EQ(CellCount(), 2);
}

// Fillers put a record at each position around 2048 bytes (the buffer the reader once had)
// and around the end of its first 64 KB buffer.
TEST_F(RecordReaderTest, RecordsStraddlingTheBufferBoundaryArriveWhole) {
  constexpr int FillerHeaderBytes = 4;
  constexpr int FillerBodyBytes = 2000;
  constexpr int MaxBodyBytes = 2048;
  constexpr int Buffer = 64 * 1024;
  for (int start : {2040, 2044, 2045, 2046, 2047, 2048, 2049, Buffer - 8, Buffer - 4, Buffer - 3,
                    Buffer - 2, Buffer - 1, Buffer, Buffer + 1}) {
    SCOPED_TRACE(start);
    WksBuilder sheet;
    sheet.Bof();
    while (start - static_cast<int>(sheet.Size()) > FillerHeaderBytes + MaxBodyBytes) {
      sheet.Raw(99, std::vector<uint8_t>(FillerBodyBytes, 0xEE));
    }
    int last = start - static_cast<int>(sheet.Size()) - FillerHeaderBytes;
    sheet.Raw(99, std::vector<uint8_t>(last, 0xEE));
    ASSERT_EQ(sheet.Size(), static_cast<std::size_t>(start));
    std::string text = "'" + std::string(150, 'q') + "Z";
    sheet.Label("C7", text).Number("C8", -12.125).Eof();
    LoadWorksheetForTest(sheet);
    ASSERT_NE(Cell("C7"), nullptr);
    EXPECT_EQ(CellLabel(Cell("C7")), text);
    ASSERT_NE(Cell("C8"), nullptr);
    EXPECT_EQ(Cell("C8")->CellValue, -12.125);
    EXPECT_EQ(LoadProblem, "");
  }
}

TEST_F(RecordReaderTest, ALargeSheetReadsThroughManyBuffers) {
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row < 500; ++row) sheet.Number(WksCell(row % 7, row), row * 0.25);
  sheet.Eof();
  LoadWorksheetForTest(sheet);
  EXPECT_EQ(CellCount(), 500);
  for (int16_t row = 0; row < 500; ++row) {
    CellRec* cell = FindCell(row, row % 7);
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->CellValue, row * 0.25);
  }
}

TEST_F(RecordReaderTest, GraphRangesMakePlaceholdersThatLaterCellsFill) {
  GraphSpec g;
  g.X = "A1..A10";
  g.Series[0] = "B10..B1";
  g.Series[5] = WksRange(1, 0, 300, 0);  // last corner outside the sheet
  WksBuilder sheet;
  sheet.Bof().Number("A10", 9).Graph(g).Number("A1", 1.5).Eof();
  LoadWorksheetForTest(sheet);
  const RangeRef& x = XRange(CurrentGraph);
  ASSERT_TRUE(IsRangeDefined(x));
  EXPECT_EQ(x.First, Cell("A1"));
  EXPECT_EQ(x.Last, Cell("A10"));
  EXPECT_EQ(x.First->CellType, NumberCell) << "the later record fills the placeholder";
  EXPECT_EQ(x.First->CellValue, 1.5);
  EXPECT_EQ(x.Last->CellValue, 9);
  const RangeRef& a = SeriesRange(CurrentGraph, 1);
  EXPECT_EQ(a.First, Cell("B10"));
  EXPECT_EQ(a.Last, Cell("B1"));
  EXPECT_EQ(a.First->CellType, EmptyCell);
  EXPECT_EQ(a.First->CellFormat, 0xFF);
  EXPECT_FALSE(IsRangeDefined(SeriesRange(CurrentGraph, 2)));
  const RangeRef& f = SeriesRange(CurrentGraph, 6);
  ASSERT_TRUE(IsRangeDefined(f));
  EXPECT_EQ(f.First, f.Last);
  EXPECT_EQ(f.First, Cell("B1"));
  EXPECT_EQ(CellCount(), 4);
  EXPECT_FALSE(IOError);
}

TEST_F(RecordReaderTest, NamedGraphsKeepTheirNamesAndTheCurrentGraphStays) {
  struct TestCase {
    std::string Field;
    std::string Name;
  };
  const TestCase cases[] = {
      {"SALES", "SALES"},
      {"FOURTEEN_CHARS", "FOURTEEN_CHA"},
      {std::string(16, 'N'), std::string(12, 'N')},
      {"", ""},
      {std::string("AB\0CD", 5), "AB"},
  };
  GraphSpec main;
  main.Type = 2;
  main.Title1 = "Main";
  WksBuilder sheet;
  sheet.Bof().Graph(main);
  for (const TestCase& t : cases) {
    GraphSpec g;
    g.Type = 1;
    g.Title1 = t.Field;
    g.X = "A1..A3";
    sheet.NamedGraph(t.Field, g);
  }
  sheet.Eof();
  LoadWorksheetForTest(sheet);
  ASSERT_EQ(NamedGraphCount, 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const NamedGraph& entry = NamedGraphTable[i + 1];
    EXPECT_EQ(entry.Name, cases[i].Name);
    ASSERT_NE(entry.Definition, nullptr);
    EXPECT_EQ(GraphByte(*entry.Definition, graph_offset::GraphType), 1);
    EXPECT_EQ(XRange(*entry.Definition).First, FindCell(0, 0));
  }
  EXPECT_EQ(GraphByte(CurrentGraph, graph_offset::GraphType), 2);
  EXPECT_EQ(GraphTitle(CurrentGraph, 1), "Main");
  EXPECT_FALSE(IsRangeDefined(XRange(CurrentGraph)));
}

TEST_F(RecordReaderTest, The51stNamedGraphReplacesThe50th) {
  WksBuilder sheet;
  sheet.Bof();
  for (int i = 1; i <= 52; ++i) {
    GraphSpec g;
    g.Type = static_cast<uint8_t>(i);
    sheet.NamedGraph("G" + std::to_string(i), g);
  }
  sheet.Number("A1", 5).Eof();
  LoadWorksheetForTest(sheet);
  EXPECT_EQ(NamedGraphCount, 50);
  EXPECT_EQ(NamedGraphTable[49].Name, "G49");
  EXPECT_EQ(GraphByte(*NamedGraphTable[49].Definition, graph_offset::GraphType), 49);
  EXPECT_EQ(NamedGraphTable[50].Name, "G52");
  EXPECT_EQ(GraphByte(*NamedGraphTable[50].Definition, graph_offset::GraphType), 52);
  EXPECT_EQ(FindCell(0, 0)->CellValue, 5) << "reading goes on";
}

// A load refused before anything is forgotten keeps the previous worksheet: a file that
// cannot be opened, and a Works for DOS spreadsheet, which begins with record 00FFh and
// whose cells would land in the wrong places if read as 1-2-3 records.
TEST_F(RecordReaderTest, ARefusedLoadShowsWhyAndKeepsTheWorksheet) {
  struct TestCase {
    const char* File;
    const char* Message;
    const char* Problem;
  };
  const TestCase cases[] = {
      {"MISSING.WKS", "*** Disk Error ***", ProblemOpenFailed},
      {"WORKS.WKS", "*** Can't read a Works spreadsheet ***", ProblemWorksSpreadsheet},
      {"BOOK.WK3", "*** Can't read a 1-2-3 release 3 workbook ***", ProblemOtherFamily},
      {"BOOK.WK4", "*** Can't read a 1-2-3 release 4 or 5 workbook ***", ProblemOtherFamily},
      {"BOOK.WB1", "*** Can't read a Quattro Pro for Windows notebook ***", ProblemOtherFamily},
      {"STYLE.FMT", "*** Can't read a 1-2-3 release 2 format file ***", ProblemOtherFamily},
      {"NOTES.WKS", "*** Not a worksheet ***", ProblemNotAWorksheet},
      {"EMPTY.WKS", "*** Not a worksheet ***", ProblemNotAWorksheet},
      {"CELLS.WKS", "*** Not a worksheet ***", ProblemNotAWorksheet},
  };
  // Each holds cells as a 1-2-3 worksheet would, which must not be loaded.
  WksBuilder works;
  works.Raw(0x00FF, {0x04, 0x04}).Label("B1", "'Text").Number("B2", 7).Eof();
  WksBuilder wk3;
  wk3.WorkbookBof(0x1000).Label("B1", "'Text").Number("B2", 7).Eof();
  WksBuilder wk4;
  wk4.WorkbookBof(0x1002).Label("B1", "'Text").Number("B2", 7).Eof();
  WksBuilder wb1;
  wb1.Bof(0x1001).Label("B1", "'Text").Number("B2", 7).Eof();
  WksBuilder fmt;
  fmt.Bof(0x8006).Label("B1", "'Text").Number("B2", 7).Eof();
  WksBuilder notes;
  const std::string text = "Notes: B2 holds 7\r\n";
  notes.RawBytes(std::vector<uint8_t>(text.begin(), text.end()));
  WksBuilder empty;
  WksBuilder cells;  // a worksheet's cells without the first record of any family
  cells.Label("B1", "'Text").Number("B2", 7).Eof();
  const std::pair<const char*, const WksBuilder*> files[] = {
      {"WORKS.WKS", &works}, {"BOOK.WK3", &wk3},    {"BOOK.WK4", &wk4},    {"BOOK.WB1", &wb1},
      {"STYLE.FMT", &fmt},   {"NOTES.WKS", &notes}, {"EMPTY.WKS", &empty}, {"CELLS.WKS", &cells}};
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.File);
    EscapeHost host;
    GraphSpec g;
    g.X = "A1..A2";
    WksBuilder sheet;
    sheet.Bof().Number("A1", 11).Graph(g).NamedGraph("KEEP", g).Eof();
    LoadWorksheetForTest(sheet, &host, "FIRST.WKS");
    ASSERT_EQ(NamedGraphCount, 1);
    host.Screens.clear();
    for (const auto& [name, file] : files) {
      ASSERT_TRUE(file->WriteTo(pc::CurrentConfig().CurrentDirectory + "/" + name));
    }

    Settings.WorksheetName = c.File;
    Settings.WorksheetPath = Settings.DataDirectory + Settings.WorksheetName;
    Settings.LastErrorText = "Disk Error";
    LastKey = 0;
    ReadWorksheet();

    EXPECT_EQ(host.KeysGiven, 1);
    ASSERT_FALSE(host.Screens.empty());
    EXPECT_NE(RowText(host.Screens.back(), PromptRow).find(c.Message), std::string::npos)
        << RowText(host.Screens.back(), PromptRow);
    EXPECT_EQ(FindCell(0, 0)->CellValue, 11);
    EXPECT_EQ(FindCell(1, 1), nullptr);
    EXPECT_EQ(NamedGraphCount, 1);
    EXPECT_EQ(NamedGraphTable[1].Name, "KEEP");
    EXPECT_TRUE(IsRangeDefined(XRange(CurrentGraph)));
    EXPECT_EQ(Settings.WorksheetName, c.File);
    EXPECT_EQ(LoadProblem, c.Problem);
    EXPECT_TRUE(IOError) << "the failed load is not reported as a success";
  }
}

TEST_F(RecordReaderTest, OnlyAFirstRecordOf00FFhMarksAWorksSpreadsheet) {
  WksBuilder later;
  later.Bof().Raw(0x00FF, {0x04, 0x04}).Number("A1", 3).Eof();
  LoadWorksheetForTest(later);
  EXPECT_TRUE(LoadProblem.empty()) << LoadProblem;
  ASSERT_NE(FindCell(0, 0), nullptr);
  EXPECT_EQ(FindCell(0, 0)->CellValue, 3);
}

TEST_F(RecordReaderTest, EscFromThePickerLoadsNothing) {
  WksBuilder first;
  first.Bof().Number("A1", 1).Eof();
  LoadWorksheetForTest(first);
  WksBuilder second;
  second.Bof().Number("B1", 2).Eof();
  ASSERT_TRUE(second.WriteTo(pc::CurrentConfig().CurrentDirectory + "/SECOND.WKS"));
  Settings.WorksheetPath = Settings.DataDirectory + "SECOND.WKS";
  LastKey = EscKey;
  ReadWorksheet();
  EXPECT_NE(FindCell(0, 0), nullptr);
  EXPECT_EQ(FindCell(0, 1), nullptr);
}

TEST_F(RecordReaderTest, ALoadReplacesThePreviousWorksheetAndCutsTheName) {
  GraphSpec g;
  g.X = "A1..A2";
  WksBuilder first;
  first.Bof().Number("A1", 1).Graph(g).NamedGraph("OLD", g).Eof();
  LoadWorksheetForTest(first);
  uint32_t freeAfterFirst = pc::HeapFreeBytes();
  WksBuilder second;
  second.Bof().Number("B1", 2).Eof();
  ReadWorksheetForTest(second, "LONGFILENAME.WKS");
  EXPECT_EQ(FindCell(0, 0), nullptr);
  EXPECT_EQ(FindCell(0, 1)->CellValue, 2);
  EXPECT_EQ(NamedGraphCount, 0);
  EXPECT_FALSE(IsRangeDefined(XRange(CurrentGraph)));
  EXPECT_EQ(Settings.WorksheetName, "LONGFILENAME");
  EXPECT_GT(pc::HeapFreeBytes(), freeAfterFirst);
}

TEST_F(RecordReaderTest, ProgressShowsEverySixteenthRecord) {
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row < 14; ++row) sheet.Number(WksCell(0, row), row);
  sheet.Number("C15", 1).Eof();  // the 16th record
  LoadWorksheetForTest(sheet);
  EXPECT_EQ(LoadCounter, 1) << "17 records";
  pc::Display display = pc::CaptureDisplay();
  std::string status = RowText(display, StatusRow);
  std::string figures =
      FreePercentText + "% [" + FreeBytesText.substr(0, FreeBytesText.size() - 3) + "k] ";
  EXPECT_EQ(status.substr(12, figures.size()), figures) << status;
  EXPECT_EQ(status.substr(47, 6), "C15   ") << status;
  EXPECT_EQ(display.AttrAt(StatusRow, 47), SelectAttr & 0xFF);

  WksBuilder next;
  next.Bof().Eof();
  ReadWorksheetForTest(next);
  EXPECT_EQ(LoadCounter, 3) << "the count goes on from one load to the next";
}

// Loading the largest sheet: every one of its 524288 cells fits the default heap.
TEST_F(RecordReaderTest, AFullNumericSheetFitsTheDefaultHeap) {
  WksBuilder sheet;
  sheet.Bof();
  for (int row = 0; row <= MaxRow; ++row) {
    for (int column = 0; column <= MaxColumn; ++column) {
      sheet.Number(WksCell(column, row), row + column / 256.0);
    }
  }
  sheet.Eof();
  LoadWorksheetForTest(sheet);
  EXPECT_EQ(LoadProblem, "");
  EXPECT_EQ(CellCount(), SheetRows * (MaxColumn + 1));
  EXPECT_EQ(FindCell(MaxRow, MaxColumn)->CellValue, MaxRow + MaxColumn / 256.0);
  EXPECT_TRUE(HasMemoryReserve());
}

}  // namespace

namespace {

// A cell is not a number when the last record for it held a NaN, whatever came before.
TEST_F(RecordReaderTest, TheLastRecordOfACellDecidesWhetherItIsNotANumber) {
  struct TestCase {
    const char* Order;
    std::vector<std::pair<const char*, double>> Numbers;
    bool A1NotANumber, B1NotANumber;
  };
  const TestCase cases[] = {
      {"NaN alone", {{"A1", NAN}}, true, false},
      {"NaN after a number", {{"A1", 1}, {"A1", NAN}}, true, false},
      {"a number after NaN", {{"A1", NAN}, {"A1", 2}}, false, false},
      {"NaN elsewhere first", {{"B1", NAN}, {"A1", 3}}, false, true},
      {"numbers only", {{"A1", 4}, {"B1", 5}}, false, false},
  };
  for (const TestCase& t : cases) {
    SCOPED_TRACE(t.Order);
    WksBuilder sheet;
    sheet.Bof();
    for (const auto& [name, value] : t.Numbers) sheet.Number(name, value);
    sheet.Eof();
    LoadWorksheetForTest(sheet);
    EXPECT_EQ(IsNotANumberCell(0, 0), t.A1NotANumber);
    EXPECT_EQ(IsNotANumberCell(0, 1), t.B1NotANumber);
  }
}

}  // namespace
