// The later releases' workbooks written whole: a worksheet for each sheet, every cell and
// note, formulas across sheets that other programs compute to the stored values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/release3_fixtures.h"
#include "support/test_paths.h"
#include "support/workbook_fixture.h"
#include "workbook/workbook_writer.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(Release3Workbook, EverySheetComesOverWithItsCellsNotesAndFormulas) {
  std::string path = ScratchDirectory("release3_workbook") + "/BOOK.xlsx";
  WorkbookReport report = WriteWorkbook(ThreeSheetBook().Bytes(), "BOOK", {}, path);
  ASSERT_TRUE(report.Written) << report.Error;
  EXPECT_EQ(report.RecordProblem, "");
  EXPECT_EQ(report.FormulasKeptAsValues, 3);
  EXPECT_NE(std::find(report.Notes.begin(), report.Notes.end(),
                      "C:A2: formula kept as its value (the formula refers to a named range)"),
            report.Notes.end())
      << Lines(report.Notes);
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string error;
  std::vector<std::string> lines = ReadEverySheet(path, true, error);
  ASSERT_EQ(error, "");
  std::string all = Lines(lines);
  for (const char* expected : {
           "sheet SALES\nsheet COSTS 98\nsheet C\n",
           "SALES!A1 s Caf\u00e9\n",
           "SALES!B2 n 0.15\n",
           "SALES!B3 n 123.45\n",
           "COSTS 98!A1 n 2.5\n",
           "COSTS 98!A2 n 20.0\n",
           "COSTS 98!A4 f =#VALUE!\n",
           "COSTS 98!A5 f =NA()\n",
           "COSTS 98!A6 s XCAF\u00c9\n",
           "C!A2 n 5.0\n",
           "C!A3 n 6.0\n",
           "C!A4 n 7.0\n",
           "SALES!B4 f =SUM(B1:B3)\n",
           "COSTS 98!A2 f =SALES!$B$1*2\n",
           "COSTS 98!A3 f =A1+1\n",
           "COSTS 98!A6 f =UPPER(\"x\"&SALES!$A$1)\n",
           "C!A1 f =SUM(SALES:'COSTS 98'!$B$1:$B$2)\n",
           "C!A5 f =AVERAGE(SALES!$A$1:$B$2)\n",
           "C!A6 f =SIGN('COSTS 98'!$A$1)\n",
           "SALES!B1 comment checked\n",
           "SALES!B3 format $#,##0.00_);($#,##0.00)\n",
           "SALES!A width 20",
       }) {
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  }
  EXPECT_NE(all.find("C!A2 comment by name  Kept as the worksheet's value"), std::string::npos)
      << all;
}

// gnumeric and LibreOffice open the workbook and compute each formula to the stored value.
TEST(Release3Workbook, OtherProgramsComputeTheStoredValues) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3 with openpyxl is missing";
  std::string dir = ScratchDirectory("release3_workbook_recalc");
  std::string path = dir + "/BOOK.xlsx";
  ASSERT_TRUE(WriteWorkbook(ThreeSheetBook().Bytes(), "BOOK", {}, path).Written);
  std::string error;
  std::vector<std::string> stored = ReadEverySheet(path, false, error);
  ASSERT_EQ(error, "");
  // An error cached by the writer reads back as a text; computed, it is an error.
  for (std::string& line : stored) {
    std::size_t at = line.find(" s #");
    if (at != std::string::npos) line[at + 1] = 'e';
  }
  std::vector<std::pair<std::string, std::string>> readers;
  if (HasGnumeric()) readers.push_back({"gnumeric", RecalculateWithGnumeric(path)});
  if (HasLibreOffice()) {
    readers.push_back({"LibreOffice", ConvertWithLibreOfficeRecalculating(path, dir)});
  }
  if (readers.empty()) GTEST_SKIP() << "neither gnumeric nor LibreOffice is installed";
  for (const auto& [name, recalculated] : readers) {
    SCOPED_TRACE(name);
    ASSERT_NE(recalculated, "");
    std::vector<std::string> computed = ReadEverySheet(recalculated, false, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(Lines(computed), Lines(stored));
  }
}

}  // namespace
