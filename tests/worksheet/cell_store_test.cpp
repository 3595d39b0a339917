// The cell store: row chains, look-up bounds, ranges, label texts and the heap discipline.
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pc/display.h"
#include "pc/heap.h"
#include "state/io_error.h"
#include "state/settings.h"
#include "support/worksheet_fixture.h"
#include "util/text_helpers.h"
#include "worksheet/graph_def.h"

namespace {

std::vector<int> ChainColumns(int16_t row) {
  std::vector<int> columns;
  for (CellRec* c = CellStore[row]; c != nullptr; c = c->NextInRow)
    columns.push_back(c->CellColumn);
  return columns;
}

std::string ScreenRow(int row) {
  pc::Display display = pc::CaptureDisplay();
  std::string text;
  for (int column = 0; column < pc::TextColumns; ++column) {
    text += static_cast<char>(display.CharAt(row, column));
  }
  return text;
}

class CellStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMachineForTest(); }
};

TEST(CellNames, OnlyNamesOfTheSheetAreRead) {
  struct Case {
    const char* Name;
    bool Read;
    int16_t Row, Column;
  };
  const Case cases[] = {
      {"A1", true, 0, 0},      {"iv2048", true, 2047, 255}, {"B0012", true, 11, 1},
      {"IW1", false, 0, 0},    {"A2049", false, 0, 0},      {"A0", false, 0, 0},
      {"A00001", false, 0, 0}, {"AAA1", false, 0, 0},       {"A1 ", false, 0, 0},
      {"1A", false, 0, 0},     {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int16_t row = -1, column = -1;
    EXPECT_EQ(ParseCellName(c.Name, row, column), c.Read) << c.Name;
    if (c.Read) {
      EXPECT_EQ(row, c.Row) << c.Name;
      EXPECT_EQ(column, c.Column) << c.Name;
    }
  }
}

TEST_F(CellStoreTest, CellsOfARowAreChainedInColumnOrder) {
  for (int16_t column : {5, 1, 3}) ASSERT_NE(GetOrCreateCell(7, column), nullptr);
  EXPECT_EQ(ChainColumns(7), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(ChainColumns(6), std::vector<int>{});

  EXPECT_EQ(FindCell(7, 3)->CellColumn, 3);
  EXPECT_EQ(FindCell(7, 2), nullptr) << "FindCell never creates";
  EXPECT_EQ(ChainColumns(7), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(FindCellAtOrAfter(7, 2)->CellColumn, 3);
  EXPECT_EQ(FindCellAtOrAfter(7, 6), nullptr);
  EXPECT_EQ(FindCellAtOrAfter(6, 0), nullptr);
  EXPECT_EQ(FindCell(-1, 0), nullptr);
  EXPECT_EQ(FindCell(SheetRows, 0), nullptr);
  EXPECT_EQ(GetOrCreateCell(7, 3), FindCell(7, 3)) << "an existing cell is returned, not a new one";
  EXPECT_EQ(ChainColumns(7), (std::vector<int>{1, 3, 5}));
}

TEST_F(CellStoreTest, GetOrCreateCellRefusesAddressesOutsideTheSheet) {
  struct TestCase {
    int16_t Row, Column;
    bool Created;
  };
  const TestCase cases[] = {
      {0, 0, true},   {2047, 255, true}, {2048, 0, false},        {0, 256, false},
      {-1, 0, false}, {0, -1, false},    {-32768, -32768, false},
  };
  for (const TestCase& t : cases) {
    SCOPED_TRACE(testing::Message() << "row " << t.Row << " column " << t.Column);
    IOError = !t.Created;
    CellRec* cell = GetOrCreateCell(t.Row, t.Column);
    EXPECT_EQ(cell != nullptr, t.Created);
    EXPECT_EQ(IOError, !t.Created);
    EXPECT_EQ(IsValidCellAddress(t.Row, t.Column), t.Created);
    if (cell == nullptr) continue;
    EXPECT_EQ(cell->CellRow, t.Row);
    EXPECT_EQ(cell->CellColumn, t.Column);
    EXPECT_EQ(cell->CellType, EmptyCell);
    EXPECT_EQ(cell->CellFormat, 0xFF);
    EXPECT_EQ(cell->LabelText, nullptr);
    EXPECT_EQ(cell->CellValue, 0.0);
  }
}

TEST_F(CellStoreTest, ResolveRangeMakesPlaceholdersAtItsCorners) {
  RangeRef r = ResolveRange(RangeCoords{0, 0, 9, 0});
  ASSERT_TRUE(IsRangeDefined(r));
  EXPECT_EQ(r.First, FindCell(0, 0));
  EXPECT_EQ(r.Last, FindCell(9, 0));
  EXPECT_EQ(r.First->CellType, EmptyCell);
  EXPECT_EQ(r.Last->CellFormat, 0xFF);
  EXPECT_EQ(FindCell(5, 0), nullptr) << "only the corners are made";
  RangeCoords c = RangeCorners(r);
  EXPECT_EQ((std::vector<int>{c.FirstRow, c.FirstColumn, c.LastRow, c.LastColumn}),
            (std::vector<int>{0, 0, 9, 0}));

  RangeRef lastOutside = ResolveRange(RangeCoords{3, 2, 3, 300});
  ASSERT_TRUE(IsRangeDefined(lastOutside));
  EXPECT_EQ(lastOutside.First, lastOutside.Last) << "one cell at the first corner";
  EXPECT_EQ(lastOutside.First, FindCell(3, 2));

  RangeRef firstOutside = ResolveRange(RangeCoords{0, -1, 4, 4});
  EXPECT_FALSE(IsRangeDefined(firstOutside));
  EXPECT_FALSE(IsRangeDefined(RangeRef{}));
}

TEST_F(CellStoreTest, NumericCellsAreTheCodesBelowFourInTheLowBits) {
  struct TestCase {
    uint8_t Type;
    bool Numeric;
  };
  const TestCase cases[] = {{NumberCell, true}, {IntegerCell, true}, {LabelCell, false},
                            {EmptyCell, false}, {0x12, true},        {0x14, false}};
  CellRec* cell = GetOrCreateCell(0, 0);
  for (const TestCase& t : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(t.Type));
    cell->CellType = t.Type;
    EXPECT_EQ(IsNumericCell(cell), t.Numeric);
  }
  EXPECT_FALSE(IsNumericCell(nullptr));
}

TEST_F(CellStoreTest, ReplacingALabelTextKeepsOneTextAllocated) {
  CellRec* cell = GetOrCreateCell(0, 0);
  uint32_t before = pc::HeapFreeBytes();
  SetCellText(cell->LabelText, "'North");
  uint32_t withOne = pc::HeapFreeBytes();
  SetCellText(cell->LabelText, "'South");
  EXPECT_EQ(pc::HeapFreeBytes(), withOne);
  EXPECT_EQ(CellLabel(cell), "'South");
  FreeCellText(cell->LabelText);
  EXPECT_EQ(cell->LabelText, nullptr);
  EXPECT_EQ(pc::HeapFreeBytes(), before);
  EXPECT_EQ(CellLabel(cell), "");

  SetCellText(cell->LabelText, std::string(300, 'x'));
  EXPECT_EQ(CellLabel(cell).size(), MaxTextLength);
}

TEST_F(CellStoreTest, ResetWorksheetGivesTheHeapBackLessTheTemplate) {
  uint32_t startFree = static_cast<uint32_t>(Settings.StartFreeMemory);
  uint32_t afterReset = pc::HeapFreeBytes();
  EXPECT_LT(afterReset, startFree);
  EXPECT_GE(startFree - afterReset, sizeof(CellRec));
  EXPECT_LE(startFree - afterReset, sizeof(CellRec) + 16) << "only the template stays";

  for (int16_t row = 0; row < 100; ++row) SetCellText(GetOrCreateCell(row, 1)->LabelText, "'x");
  NamedGraphCount = 3;
  Settings.WorksheetName = "OLD.WKS";
  ResetWorksheet();
  EXPECT_EQ(pc::HeapFreeBytes(), afterReset);
  EXPECT_EQ(FindCell(5, 1), nullptr);
  EXPECT_EQ(NamedGraphCount, 0);
  EXPECT_EQ(Settings.WorksheetName, "");
  EXPECT_EQ(GetOrCreateCell(5, 1)->CellType, EmptyCell) << "the new template is usable";
}

TEST_F(CellStoreTest, HeapAtTheReserveStoresNoMoreCells) {
  // Fill the heap down to the reserve with one large block.
  uint32_t free = pc::HeapFreeBytes();
  ASSERT_NE(pc::HeapAllocate(free - MemoryReserve), nullptr);
  EXPECT_FALSE(HasMemoryReserve());
  Settings.LastErrorText.clear();
  EXPECT_EQ(GetOrCreateCell(0, 0), nullptr);
  EXPECT_TRUE(IOError);
  EXPECT_EQ(Settings.LastErrorText, "Out of Memory");
}

TEST_F(CellStoreTest, MemoryFiguresAreWholeNumbers) {
  Settings.StartFreeMemory = pc::HeapFreeBytes() * 8.0;
  UpdateMemoryFigures();
  EXPECT_EQ(FreePercentText, "13") << "12.5 rounds up";
  EXPECT_EQ(FreeBytesText, std::to_string(pc::HeapFreeBytes()));
}

TEST_F(CellStoreTest, FreeMemoryLineShowsFiguresAndTheWorksheetName) {
  struct TestCase {
    std::string Bytes, Percent, Name, Expected;
  };
  const TestCase cases[] = {
      {"123456", "87", "SALES.WKS", "      Free:87 % [123k]            [SALES.WKS   ]"},
      {"1234567", "100", "", "      Free:100% [1234]            [            ]"},
      {"999", "0", "A", "      Free:0  % [k   ]            [A           ]"},
  };
  for (const TestCase& t : cases) {
    SCOPED_TRACE(t.Bytes);
    FreeBytesText = t.Bytes;
    FreePercentText = t.Percent;
    Settings.WorksheetName = t.Name;
    ShowFreeMemoryLine();
    EXPECT_EQ(ScreenRow(24), t.Expected + std::string(80 - t.Expected.size(), ' '));
  }
}

// One cell record of a sheet, to be written in any order.
struct SheetRecord {
  char Kind;  // 'n' number, 'i' integer, 'l' label, 'b' blank, 'f' formula
  uint16_t Column, Row;
  double Value;
  std::string Text;
};

std::vector<SheetRecord> OrderedRecords() {
  std::vector<SheetRecord> records;
  const char kinds[] = {'n', 'i', 'l', 'b', 'f'};
  for (uint16_t row = 0; row < 6; ++row) {
    for (uint16_t column = 0; column < 9; ++column) {
      if ((row + column) % 4 == 3) continue;  // gaps in the chains
      char kind = kinds[(row * 9 + column) % 5];
      records.push_back({kind, column, row, row * 10.5 + column, "'R" + std::to_string(row)});
    }
  }
  records.push_back({'n', 255, 2047, -1.25, ""});  // the sheet's last cell
  return records;
}

WksBuilder SheetOf(const std::vector<SheetRecord>& records) {
  WksBuilder sheet;
  sheet.Bof();
  GraphSpec graph;
  graph.X = "A1..A6";
  graph.Series[0] = "C2..IV6";  // IV6 is a placeholder no record fills
  sheet.Graph(graph);
  for (const SheetRecord& r : records) {
    WksCell cell(r.Column, r.Row);
    switch (r.Kind) {
      case 'n': sheet.Number(cell, r.Value, 0x02); break;
      case 'i': sheet.Integer(cell, static_cast<int16_t>(r.Value), 0x01); break;
      case 'l': sheet.Label(cell, r.Text); break;
      case 'b': sheet.Blank(cell, 0x03); break;
      default: sheet.Formula(cell, r.Value); break;
    }
  }
  sheet.Eof();
  return sheet;
}

// Every chain, cell by cell, as a text that shows what differs.
std::string StoreDump() {
  std::string dump;
  for (int16_t row = 0; row < SheetRows; ++row) {
    int previous = -1;
    for (const CellRec* c = CellStore[row]; c != nullptr; c = c->NextInRow) {
      dump += CellName(c->CellRow, c->CellColumn) + " " + std::to_string(c->CellType) + " " +
              std::to_string(c->CellFormat) + " " + std::to_string(c->CellValue) + " " +
              CellLabel(c) + (c->CellColumn > previous ? "" : " OUT OF ORDER") +
              (c->CellRow == row ? "" : " WRONG ROW") + "\n";
      previous = c->CellColumn;
    }
  }
  return dump;
}

TEST(CellStoreOrder, AnyRecordOrderGivesTheCellsOfTheOrderedFile) {
  const std::vector<SheetRecord> ordered = OrderedRecords();
  LoadWorksheetForTest(SheetOf(ordered));
  const std::string expected = StoreDump();
  ASSERT_NE(expected.find("IV6 5 255"), std::string::npos) << expected;

  std::vector<SheetRecord> reversed(ordered.rbegin(), ordered.rend());
  std::vector<SheetRecord> shuffled = ordered;
  std::mt19937 random(8);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  std::vector<SheetRecord> twice = ordered;  // the same records again: they update, not add
  twice.insert(twice.end(), shuffled.begin(), shuffled.end());
  std::vector<SheetRecord> eachDoubled;
  for (const SheetRecord& r : reversed) eachDoubled.insert(eachDoubled.end(), {r, r});
  std::vector<SheetRecord> byColumn = ordered;
  std::stable_sort(byColumn.begin(), byColumn.end(),
                   [](const SheetRecord& a, const SheetRecord& b) { return a.Column < b.Column; });
  struct TestCase {
    const char* Name;
    std::vector<SheetRecord> Records;
  };
  const TestCase cases[] = {{"reversed", reversed},
                            {"shuffled", shuffled},
                            {"ordered, then all again shuffled", twice},
                            {"each record twice, reversed", eachDoubled},
                            {"column by column", byColumn}};
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    LoadWorksheetForTest(SheetOf(c.Records));
    EXPECT_EQ(StoreDump(), expected);
  }
}

TEST_F(CellStoreTest, CellsLeftOfTheLastOfTheirRowAreStillFoundAndLinked) {
  for (int16_t column : {4, 9, 2, 9, 7, 0, 4}) ASSERT_NE(GetOrCreateCell(3, column), nullptr);
  EXPECT_EQ(ChainColumns(3), (std::vector<int>{0, 2, 4, 7, 9}));
  ASSERT_NE(GetOrCreateCell(3, 12), nullptr) << "appended behind the last cell";
  EXPECT_EQ(ChainColumns(3), (std::vector<int>{0, 2, 4, 7, 9, 12}));
  EXPECT_EQ(GetOrCreateCell(3, 7), FindCell(3, 7));
  ResetWorksheet();
  ASSERT_NE(GetOrCreateCell(3, 1), nullptr) << "a reset forgets the old last cell";
  EXPECT_EQ(ChainColumns(3), std::vector<int>{1});
}

}  // namespace
