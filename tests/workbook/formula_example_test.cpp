// The example worksheet of formulas: the file is its generator's, every formula comes over,
// and gnumeric and LibreOffice, recalculating, give the values the worksheet stored.
#include "support/formula_example.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/test_paths.h"
#include "support/workbook_fixture.h"

namespace {

constexpr int FirstPublishedRow = 12;       // 1-based: the published examples, stored rounded
constexpr const char* EarlyDayRow = "B32";  // @DATE(0,1,1), which LibreOffice counts as 2

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each formula cell's value: "n 40.0", "s JAN", "e #VALUE!".
std::map<std::string, std::string> FormulaValues(const std::string& path,
                                                 const std::vector<std::string>& formulaCells) {
  std::string error;
  std::map<std::string, std::string> values;
  for (const std::string& line : ReadSheetValues(path, false, error)) {
    std::string name = line.substr(0, line.find(' '));
    values[name] = line.substr(name.size() + 1);
  }
  EXPECT_EQ(error, "");
  std::map<std::string, std::string> formulas;
  for (const std::string& name : formulaCells) formulas[name] = values[name];
  return formulas;
}

int RowOf(const std::string& name) { return std::stoi(name.substr(1)); }

std::string ExampleWorkbook(const std::string& folder, std::vector<std::string>& formulaCells) {
  std::string path = ScratchDirectory(folder) + "/FORMULAS.xlsx";
  WksBuilder sheet;
  sheet.RawBytes(FileBytes(SourcePath("examples/FORMULAS.WKS")));
  WorkbookReport report = WriteWorkbookForTest(sheet, path, "FORMULAS");
  EXPECT_TRUE(report.Written) << report.Error;
  EXPECT_EQ(report.FormulasKeptAsValues, 0);
  for (const std::string& note : report.Notes) ADD_FAILURE() << note;
  for (const GraphReport& g : report.Graphs) {
    EXPECT_EQ(g.Outcome == ChartOutcome::Refused, false) << g.Name << ": " << g.Reason;
  }
  std::string error;
  for (const std::string& line : ReadSheetValues(path, true, error)) {
    std::size_t space = line.find(' ');
    if (line.compare(space, 3, " f ") == 0) formulaCells.push_back(line.substr(0, space));
  }
  EXPECT_EQ(error, "");
  return path;
}

// The recalculated values against the stored ones (the cached values before): the table's
// exactly, the published examples to the decimals their sources print.
void ExpectStoredValues(const std::map<std::string, std::string>& stored,
                        const std::map<std::string, std::string>& recalculated,
                        bool passOverEarlyDay) {
  ASSERT_GT(stored.size(), 40u);
  for (const auto& [name, before] : stored) {
    if (passOverEarlyDay && name == EarlyDayRow) continue;
    const std::string& after = recalculated.at(name);
    // A stored ERR is cached as the text #VALUE! (the library writes no error values); any
    // error of today is the worksheet's ERR.
    if (before == "s #VALUE!") {
      EXPECT_EQ(after.substr(0, 2), "e ") << name << ": " << after;
      continue;
    }
    if (before[0] != 'n' || after[0] != 'n') {
      EXPECT_EQ(after, before) << name;
      continue;
    }
    double a = std::stod(after.substr(2)), b = std::stod(before.substr(2));
    double tolerance = RowOf(name) >= FirstPublishedRow ? 0.05 : 1e-9 * std::max(1.0, std::fabs(b));
    EXPECT_NEAR(a, b, tolerance) << name;
  }
}

TEST(FormulaExample, TheFileIsItsGenerators) {
  EXPECT_TRUE(FileBytes(SourcePath("examples/FORMULAS.WKS")) == FormulaExample().Bytes())
      << "examples/FORMULAS.WKS differs from its generator: run "
         "build/tests/make_formula_example examples/FORMULAS.WKS";
}

TEST(FormulaExample, GnumericRecalculatesTheStoredValues) {
  if (!HasGnumeric()) GTEST_SKIP() << "gnumeric's ssconvert is not installed: not checked";
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not checked";
  std::vector<std::string> cells;
  std::string in = ExampleWorkbook("formula_example_gnumeric", cells);
  std::string out = RecalculateWithGnumeric(in);
  ASSERT_FALSE(out.empty());
  ExpectStoredValues(FormulaValues(in, cells), FormulaValues(out, cells), false);
}

TEST(FormulaExample, LibreOfficeRecalculatesTheStoredValues) {
  if (!HasLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: not checked";
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not checked";
  std::vector<std::string> cells;
  std::string in = ExampleWorkbook("formula_example_libreoffice", cells);
  std::string folder = in.substr(0, in.rfind('/'));
  std::string out = ConvertWithLibreOfficeRecalculating(in, folder);
  ASSERT_FALSE(out.empty());
  ExpectStoredValues(FormulaValues(in, cells), FormulaValues(out, cells), true);
}

}  // namespace
