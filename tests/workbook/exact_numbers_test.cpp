// Every number of a worksheet read back from its workbook as the file's own double, and every
// text as it stands, by openpyxl, gnumeric and LibreOffice.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/formula_code.h"
#include "support/pic_capture.h"
#include "support/test_paths.h"
#include "support/workbook_fixture.h"
#include "workbook/sheet_xml_writer.h"
#include "worksheet/worksheet_records.h"

namespace {

constexpr int RandomNumbers = 300;

// The numbers that the shortest text, or a reader that reads into long doubles, might get
// wrong: 17 digits, texts near the middle between two doubles, the ends of the range.
const std::vector<double> Hard = {0.12999999999999998,
                                  0.1,
                                  1.0 / 3,
                                  452.7499043742325,
                                  -672.636196068017,
                                  381.654554133245,
                                  123456789012345680.0,
                                  1e21,
                                  -1e-300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  2.5};

// What the sheet holds: a value or a text for each cell name.
struct Expected {
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
};

std::string Name(int column, int row) {
  std::string name;
  AppendCellReference(name, row, column);
  return name;
}

WksBuilder ExactSheet(Expected& expected) {
  WksBuilder sheet;
  sheet.Bof();
  std::vector<double> values = Hard;
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  for (int n = 0; n < RandomNumbers; ++n) values.push_back(spread(random));
  for (std::size_t row = 0; row < values.size(); ++row) {
    sheet.Number(WksCell(0, static_cast<uint16_t>(row)), values[row]);
    expected.numbers[Name(0, static_cast<int>(row))] = values[row];
  }
  sheet.Integer("B1", -32768).Integer("B2", 32767);
  expected.numbers["B1"] = -32768;
  expected.numbers["B2"] = 32767;
  // A formula's cached value: its stored 17-digit result.
  sheet.Formula("C1", 0.30000000000000004,
                FormulaCode("C1").Ref("A1").Number(0.1).Op(op::Add).Bytes());
  expected.numbers["C1"] = 0.30000000000000004;
  const std::vector<std::pair<std::string, std::string>> labels = {
      {"'a<b & c>d", "a<b & c>d"},
      {"\"\"quoted\" 'single'", "\"quoted\" 'single'"},
      {"^]]> <![CDATA[ &amp;", "]]> <![CDATA[ &amp;"},
      {"'  two spaces before", "  two spaces before"},
      {"'_x0041_ stays", "_x0041_ stays"},
  };
  for (std::size_t i = 0; i < labels.size(); ++i) {
    sheet.Label(WksCell(3, static_cast<uint16_t>(i)), labels[i].first);
    expected.texts[Name(3, static_cast<int>(i))] = labels[i].second;
  }
  sheet.Eof();
  return sheet;
}

std::string ShortestText(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Each expected cell in the reader's lines ("A1 n 0.1", "D1 s text"), numbers bit for bit.
void ExpectCells(const std::vector<std::string>& lines, const Expected& expected,
                 const std::string& reader) {
  std::map<std::string, std::string> got;
  for (const std::string& line : lines) {
    std::size_t space = line.find(' ');
    if (space != std::string::npos) got[line.substr(0, space)] = line.substr(space + 1);
  }
  int wrong = 0;
  for (const auto& [name, value] : expected.numbers) {
    std::string text = got.count(name) ? got[name] : "";
    double read = 0;
    bool number = text.rfind("n ", 0) == 0;
    if (number) std::from_chars(text.data() + 2, text.data() + text.size(), read);
    if (!number || std::memcmp(&read, &value, sizeof read) != 0) {
      ADD_FAILURE() << reader << " reads " << name << " as '" << text << "', not "
                    << ShortestText(value);
      if (++wrong > 5) return;
    }
  }
  for (const auto& [name, text] : expected.texts) {
    EXPECT_EQ(got[name], "s " + text) << reader << " at " << name;
  }
}

// The numbers of a worksheet file as its records hold them: NUMBER and INTEGER cells, and
// the finite stored values of formulas; a later record of an address wins.
Expected NumbersOfRecords(const std::vector<uint8_t>& bytes) {
  Expected expected;
  for (const SheetCell& cell : WalkWorksheetRecords(bytes).Cells) {
    std::string name = Name(cell.Column, cell.Row);
    expected.numbers.erase(name);
    bool number = cell.Kind == SheetCellKind::Number || cell.Kind == SheetCellKind::Integer ||
                  cell.Kind == SheetCellKind::Formula;
    if (number && std::isfinite(cell.Value)) expected.numbers[name] = cell.Value;
  }
  return expected;
}

class ExactNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder for each test: ctest runs them side by side.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    path_ = ScratchDirectory("exact_numbers/" + test) + "/EXACT.xlsx";
    WorkbookReport report = WriteWorkbookForTest(ExactSheet(expected_), path_);
    ASSERT_TRUE(report.Written) << report.Error;
  }
  std::string path_;
  Expected expected_;
};

TEST_F(ExactNumbers, OpenpyxlReadsTheFilesDoubles) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not read back";
  std::string error;
  std::vector<std::string> lines = ReadSheetValues(path_, false, error);
  ASSERT_EQ(error, "");
  ExpectCells(lines, expected_, "openpyxl");
}

TEST_F(ExactNumbers, GnumericReadsTheFilesDoubles) {
  if (!HasGnumeric()) GTEST_SKIP() << "gnumeric's ssconvert is not installed: not checked";
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not read back";
  std::string converted = ConvertWithGnumeric(path_);
  ASSERT_NE(converted, "") << "ssconvert failed on " << path_;
  std::string error;
  std::vector<std::string> lines = ReadSheetValues(converted, false, error);
  ASSERT_EQ(error, "");
  ExpectCells(lines, expected_, "gnumeric");
}

TEST_F(ExactNumbers, LibreOfficeReadsTheFilesDoubles) {
  if (!HasLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: not checked";
  std::string error;
  std::vector<std::string> lines = ReadSheetValuesWithLibreOffice(path_, error);
  if (error.find("No module named 'uno'") != std::string::npos) {
    GTEST_SKIP() << "python3-uno is not installed: LibreOffice's values cannot be asked for";
  }
  ASSERT_EQ(error, "");
  ExpectCells(lines, expected_, "LibreOffice");
}

}  // namespace

namespace {

TEST(ExactExampleNumbers, ComeBackInOpenpyxlAndGnumeric) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not read back";
  std::string dir = ScratchDirectory("exact_examples");
  for (const char* name : {"FORMULAS", "GROWTH", "SALES"}) {
    std::vector<uint8_t> bytes =
        ReadHostFileBytes(SourcePath(std::string("examples/") + name + ".WKS"));
    Expected expected = NumbersOfRecords(bytes);
    ASSERT_GT(expected.numbers.size(), 10u) << name;
    std::string path = dir + "/" + name + ".xlsx";
    ASSERT_TRUE(WriteWorkbookForTest(WksBuilder().RawBytes(bytes), path, name).Written) << name;
    std::string error;
    ExpectCells(ReadSheetValues(path, false, error), expected, std::string("openpyxl ") + name);
    EXPECT_EQ(error, "");
    if (!HasGnumeric()) continue;
    std::string converted = ConvertWithGnumeric(path);
    ASSERT_NE(converted, "") << "ssconvert failed on " << path;
    ExpectCells(ReadSheetValues(converted, false, error), expected,
                std::string("gnumeric ") + name);
    EXPECT_EQ(error, "");
  }
}

}  // namespace
