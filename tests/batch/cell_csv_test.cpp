// CSV fields of the cell listing: quoted exactly when a reader would misread them.
#include "batch/cell_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "support/wks_builder.h"
#include "util/text_helpers.h"
#include "worksheet/worksheet_records.h"

namespace {

TEST(CellCsv, FieldsAreQuotedWhenNeeded) {
  struct TestCase {
    std::string Text;
    std::string Field;
  };
  const TestCase cases[] = {
      {"", ""},
      {"'Jan", "'Jan"},
      {"1,5", "\"1,5\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"in side", "in side"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(batch::CsvField(c.Text), c.Field);
  }
}

}  // namespace

namespace {

// The listing as it was first written: each cell's texts from the field helpers, joined.
std::string ListingFromTheFieldHelpers(const WorksheetRecords& records) {
  std::string listing = "cell,kind,value\n";
  for (uint32_t index : CellsInRowOrder(records.Cells)) {
    const SheetCell& cell = records.Cells[index];
    listing += CellName(static_cast<int16_t>(cell.Row), cell.Column) + "," +
               std::string(batch::CellKindName(cell.Kind)) + "," +
               batch::CsvField(batch::CellValueText(records, cell)) + "\n";
  }
  return listing;
}

std::string ListingOf(const WorksheetRecords& records) {
  std::ostringstream out;
  batch::WriteCellsCsv(out, records);
  return out.str();
}

// The file's own values, whatever the program makes of them with its 6-byte reals.
TEST(CellCsv, EachCellShowsTheFilesOwnValue) {
  GraphSpec g;
  g.X = "H1..H3";  // corners the file has no cell for: the program's placeholders, not cells
  WksBuilder sheet;
  sheet.Bof()
      .Number("A1", 1.23)
      .Number("B1", 0.1 + 0.2)
      .Number("C1", -1e300)
      .Integer("D1", -32768)
      .Blank("E1", 0x22)
      .Number("F1", DoubleOfBits(0xFFF0000000000000ULL))
      .Formula("A2", 2.5)
      .Formula("B2", DoubleOfBits(0xFFF0000000000000ULL))
      .Formula("C2", DoubleOfBits(0x7FF0000000000000ULL))
      .Formula("D2", DoubleOfBits(0x7FF8000000000000ULL))
      .String("D2", "a, \"text\"")
      .Label("A3", "'two\r\nlines")
      .Label("B3", "'cr\ralone \x0E")
      .Label("C3",
             "^\x81"
             "ber")
      .Number("C3", 4)
      .Graph(g)
      .Eof();
  EXPECT_EQ(ListingOf(WalkWorksheetRecords(sheet.Bytes())),
            "cell,kind,value\n"
            "A1,number,1.23\n"
            "B1,number,0.30000000000000004\n"
            "C1,number,-1e+300\n"
            "D1,integer,-32768\n"
            "E1,blank,\n"
            "F1,number,NA\n"
            "A2,formula,2.5\n"
            "B2,formula,NA\n"
            "C2,formula,ERR\n"
            "D2,formula,\"a, \"\"text\"\"\"\n"
            "A3,label,\"'two\nlines\"\n"
            "B3,label,'cr\u266Aalone \u266B\n"
            "C3,number,4\n");
}

// Cells of every kind with random values and texts; more than one buffer of output.
WksBuilder RandomSheet() {
  std::mt19937_64 random(77);
  WksBuilder sheet;
  sheet.Bof();
  const std::string pieces[] = {"'", "\"", "^", ",", " ", "a", "Z", "\x81", "\xE1", "\r\n", "1"};
  for (uint16_t row = 0; row < 400; ++row) {
    for (uint16_t column = 0; column < 160; ++column) {
      WksCell cell(column, row);
      uint64_t bits = random();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      switch (random() % 6) {
        case 0: sheet.Number(cell, value); break;
        case 1: sheet.Number(cell, static_cast<double>(bits % 100000) / 64); break;
        case 2: sheet.Integer(cell, static_cast<int16_t>(bits)); break;
        case 3: sheet.Blank(cell); break;
        case 4: sheet.Formula(cell, value); break;
        default: {
          std::string text;
          for (int i = 0, n = static_cast<int>(bits % 12); i < n; ++i)
            text += pieces[random() % 11];
          sheet.Label(cell, text);
        }
      }
    }
  }
  sheet.Eof();
  return sheet;
}

TEST(CellCsv, ListingIsTheSameAsFromTheFieldHelpers) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> sheets = {
      {"random", RandomSheet().Bytes()}};
  for (const char* example : {"SALES.WKS", "GROWTH.WKS"}) {
    std::ifstream in(std::string(PLOTGEN_SOURCE_DIR) + "/examples/" + example, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << example;
    sheets.emplace_back(example, bytes);
  }
  for (const auto& [name, bytes] : sheets) {
    SCOPED_TRACE(name);
    WorksheetRecords records = WalkWorksheetRecords(bytes);
    std::string listing = ListingOf(records);
    std::string expected = ListingFromTheFieldHelpers(records);
    EXPECT_GT(expected.size(), name == "random" ? 1100000u : 100u);
    EXPECT_TRUE(listing == expected)
        << "first difference at byte "
        << std::mismatch(expected.begin(), expected.end(), listing.begin(), listing.end()).first -
               expected.begin();
  }
}

}  // namespace
