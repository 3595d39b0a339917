// Workbooks of translated formulas recalculated by other spreadsheets (gnumeric, LibreOffice):
// each value must be what the worksheet's own program gives, as public descriptions of its
// @functions state it. The stored values are stale on purpose, so only a recalculation
// passes. Skipped with a message when a spreadsheet is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/formula_code.h"
#include "support/published_formulas.h"
#include "support/rule_formulas.h"
#include "support/test_paths.h"
#include "support/wks_builder.h"
#include "support/workbook_fixture.h"
#include "workbook/formula_functions.h"

namespace {

// Builds worksheets in memory whose column A holds one formula per case, writes them as workbooks,
// lets gnumeric or LibreOffice recalculate them, and compares what column A then holds. A case's
// place in its vector is its only link to its result: case k goes into 0-based row k and comes
// back as row k + 1, so the sheet builder and the checker must walk the same vector in the same
// order. Three sets run this way: published examples with rounded results, rules with exact ones,
// and one formula for each translatable function, of which only the kind of answer is checked.
constexpr double StaleValue = 123456789;  // no case gives it

// Case k takes row k to itself: its formula stands in column A and its data from column B
// rightwards, so the cases cannot read each other's cells by accident.
WksBuilder CaseSheet(const std::vector<PublishedFormula>& cases) {
  WksBuilder sheet;
  sheet.Bof();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    uint16_t row = static_cast<uint16_t>(k);
    // Data cell d goes to column d + 1, because column 0 belongs to the formula.
    for (std::size_t d = 0; d < cases[k].Cells.size(); ++d) {
      WksCell at(static_cast<uint16_t>(d + 1), row);
      const FormulaData& data = cases[k].Cells[d];
      if (data.Label != nullptr) {
        sheet.Label(at, data.Label);
      } else {
        sheet.Number(at, data.Number);
      }
    }
    sheet.Formula(WksCell(0, row), StaleValue, cases[k].Code);
  }
  sheet.Eof();
  return sheet;
}

// The values of column A of a workbook by row (1-based), as "n 4834.9" or "e #DIV/0!".
std::map<int, std::string> ColumnA(const std::string& path, std::string& error) {
  std::map<int, std::string> values;
  for (const std::string& line : ReadSheetValues(path, false, error)) {
    // The digit after the A keeps out columns such as AB. The cast is needed because std::isdigit
    // is undefined for negative char values.
    if (line.size() > 2 && line[0] == 'A' && std::isdigit(static_cast<unsigned char>(line[1]))) {
      std::size_t space = line.find(' ');
      // For "A12 n 4834.9" the space is at 3, so the key is 12 and the value "n 4834.9".
      values[std::stoi(line.substr(1, space - 1))] = line.substr(space + 1);
    }
  }
  return values;
}

// A missing value or one of the wrong kind ends the whole check, since ASSERT returns from this
// function; a number that is merely off is reported and the next case follows.
void ExpectValues(const std::vector<PublishedFormula>& cases,
                  const std::map<int, std::string>& values, bool passOverEarlyDays = false) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const PublishedFormula& c = cases[k];
    // LibreOffice counts days from 30 December 1899, so its numbers for January and February 1900
    // are one higher than the worksheet's; from 1 March 1900 both agree.
    if (passOverEarlyDays && c.BeforeMarch1900) continue;
    auto it = values.find(static_cast<int>(k) + 1);
    ASSERT_NE(it, values.end()) << c.Source << ": no value";
    const std::string& v = it->second;
    // Decimals of -1 marks a case that must give an error; which error it is does not matter.
    if (c.Decimals == -1) {
      EXPECT_EQ(v.substr(0, 1), "e") << c.Source << ": " << v;
      continue;
    }
    // The kind is asserted first because std::stod throws on a text that is no number.
    ASSERT_EQ(v.substr(0, 2), "n ") << c.Source << ": " << v;
    double got = std::stod(v.substr(2));
    // Half a unit of the last printed decimal is allowed: 0.005 for two decimals, 0.5 for none.
    EXPECT_NEAR(got, c.Expected, 0.5 * std::pow(10.0, -c.Decimals)) << c.Source;
  }
}

// Uses EXPECT throughout because gtest's ASSERT macros cannot return from a function that gives a
// value.
std::string WriteCaseWorkbook(const std::string& folder,
                              const std::vector<PublishedFormula>& cases) {
  std::string path = ScratchDirectory(folder) + "/FORMULAS.xlsx";
  WorkbookReport report = WriteWorkbookForTest(CaseSheet(cases), path);
  EXPECT_TRUE(report.Written) << report.Error;
  // A formula kept as a value would bring the stale number into the workbook with nothing left to
  // recalculate.
  EXPECT_EQ(report.FormulasKeptAsValues, 0);
  for (const std::string& note : report.Notes) ADD_FAILURE() << note;
  return path;
}

enum class Recalculator { Gnumeric, LibreOffice };

// Column A of the workbook at in once the spreadsheet has recalculated it; empty, with a
// failure, when that fails.
std::map<int, std::string> RecalculatedColumnA(const std::string& in, Recalculator by) {
  // LibreOffice is given an output folder, here the input's own: the path up to its last slash.
  std::string out = by == Recalculator::Gnumeric
                        ? RecalculateWithGnumeric(in)
                        : ConvertWithLibreOfficeRecalculating(in, in.substr(0, in.rfind('/')));
  if (out.empty()) {
    ADD_FAILURE() << "the spreadsheet did not recalculate " << in;
    return {};
  }
  std::string error;
  std::map<int, std::string> values = ColumnA(out, error);
  if (!error.empty()) ADD_FAILURE() << error;
  return values;
}

// What is missing to recalculate with by, or empty.
std::string Missing(Recalculator by) {
  if (by == Recalculator::Gnumeric && !HasGnumeric()) {
    return "gnumeric's ssconvert is not installed: not checked";
  }
  if (by == Recalculator::LibreOffice && !HasLibreOffice()) {
    return "LibreOffice (soffice) is not installed: not checked";
  }
  // Both spreadsheets need the reader as well, because it turns the recalculated workbook back
  // into values.
  return HasWorkbookReader() ? "" : "python3-openpyxl is not installed: not checked";
}

TEST(FormulaRecalc, GnumericGivesTheWorksheetsValues) {
  if (std::string why = Missing(Recalculator::Gnumeric); !why.empty()) GTEST_SKIP() << why;
  std::vector<PublishedFormula> cases = PublishedFormulas();
  std::string in = WriteCaseWorkbook("formula_recalc_gnumeric", cases);
  ExpectValues(cases, RecalculatedColumnA(in, Recalculator::Gnumeric));
}

TEST(FormulaRecalc, LibreOfficeGivesTheWorksheetsValues) {
  if (std::string why = Missing(Recalculator::LibreOffice); !why.empty()) GTEST_SKIP() << why;
  std::vector<PublishedFormula> cases = PublishedFormulas();
  std::string in = WriteCaseWorkbook("formula_recalc_libreoffice", cases);
  // The last argument passes over the days before March 1900, which gnumeric is held to in the
  // test above.
  ExpectValues(cases, RecalculatedColumnA(in, Recalculator::LibreOffice), true);
}

WksBuilder RuleSheet(const std::vector<RuleFormula>& rules) {
  WksBuilder sheet;
  sheet.Bof();
  AddRuleCells(sheet);
  for (std::size_t k = 0; k < rules.size(); ++k) {
    WksCell at(0, static_cast<uint16_t>(k));
    // The stored value depends on the rule as well as on the stale number, so it is worked out for
    // each rule.
    sheet.Formula(at, RuleStoredValue(rules[k], StaleValue), rules[k].Code);
    // A text result needs its stored text straight after the formula at the same cell; "stale"
    // plays the part that the stale number plays for numbers.
    if (rules[k].Kind == 's') sheet.String(at, "stale");
  }
  sheet.Eof();
  return sheet;
}

// Three outcomes are told apart: Kind 'n' compares numbers, a null Text accepts any error, and
// anything else must match exactly, kind letter included, as in "s JAN".
void ExpectRuleValues(const std::vector<RuleFormula>& rules,
                      const std::map<int, std::string>& values) {
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const RuleFormula& r = rules[k];
    auto it = values.find(static_cast<int>(k) + 1);
    ASSERT_NE(it, values.end()) << r.Rule << ": no value";
    const std::string& v = it->second;
    if (r.Kind == 'n') {
      ASSERT_EQ(v.substr(0, 2), "n ") << r.Rule << ": " << v;
      EXPECT_NEAR(std::stod(v.substr(2)), r.Number, 1e-9) << r.Rule;
    } else if (r.Text == nullptr) {
      EXPECT_EQ(v.substr(0, 2), "e ") << r.Rule << ": " << v;
    } else {
      EXPECT_EQ(v, std::string(1, r.Kind) + " " + r.Text) << r.Rule;
    }
  }
}

// The rules' workbook, written with every formula as a formula.
std::string WriteRuleWorkbook(const std::string& folder, const std::vector<RuleFormula>& rules) {
  std::string path = ScratchDirectory(folder) + "/RULES.xlsx";
  WorkbookReport report = WriteWorkbookForTest(RuleSheet(rules), path);
  EXPECT_TRUE(report.Written) << report.Error;
  EXPECT_EQ(report.FormulasKeptAsValues, 0);
  for (const std::string& note : report.Notes) ADD_FAILURE() << note;
  return path;
}

TEST(FormulaRecalc, GnumericFollowsTheWorksheetsRules) {
  if (std::string why = Missing(Recalculator::Gnumeric); !why.empty()) GTEST_SKIP() << why;
  std::vector<RuleFormula> rules = RuleFormulas();
  std::string in = WriteRuleWorkbook("formula_rules_gnumeric", rules);
  ExpectRuleValues(rules, RecalculatedColumnA(in, Recalculator::Gnumeric));
}

TEST(FormulaRecalc, LibreOfficeFollowsTheWorksheetsRules) {
  if (std::string why = Missing(Recalculator::LibreOffice); !why.empty()) GTEST_SKIP() << why;
  std::vector<RuleFormula> rules = RuleFormulas();
  std::string in = WriteRuleWorkbook("formula_rules_libreoffice", rules);
  ExpectRuleValues(rules, RecalculatedColumnA(in, Recalculator::LibreOffice));
}

// Every @function once, with arguments of the kinds it takes, in column A; B1:C3 holds numbers.
WksBuilder EveryFunctionSheet(int& formulas) {
  WksBuilder sheet;
  sheet.Bof();
  for (uint16_t row = 0; row < 3; ++row) {
    sheet.Number(WksCell(1, row), row + 1).Number(WksCell(2, row), row + 2);
  }
  // The database functions' records in E1:E3 under the field K, criteria K 1 in G1:G2.
  sheet.Label("E1", "'K").Number("E2", 1).Number("E3", 2).Label("G1", "'K").Number("G2", 1);
  formulas = 0;
  // The counter is an int because a uint8_t could never reach 256 and the loop would not end.
  for (int opcode = 0; opcode < 256; ++opcode) {
    const FormulaFunction* f = FindFormulaFunction(static_cast<uint8_t>(opcode));
    // Opcodes without a function, and functions without a pattern for today's text, take no row.
    if (f == nullptr || f->Pattern == nullptr) continue;
    FormulaCode code;
    // A function with a variable list gets one argument for each letter of Kinds; the others get
    // their fixed count.
    int count =
        f->Arguments == ListArguments ? static_cast<int>(std::strlen(f->Kinds)) : f->Arguments;
    bool database = std::strstr(f->Pattern, "{matched}") != nullptr;
    for (int k = 0; k < count; ++k) {
      // The last letter of Kinds serves for all arguments beyond it, so a function that takes
      // arguments needs at least one letter.
      char kind = f->Kinds[std::min<std::size_t>(k, std::strlen(f->Kinds) - 1)];
      // The database functions are known by the {matched} in their pattern. They need real
      // records, a field offset (0 is K) and criteria in that order, since the translator reads
      // those cells.
      if (database) {
        if (k == 0) code.Range("E1", "E3");
        if (k == 1) code.Integer(0);
        if (k == 2) code.Range("G1", "G2");
      } else if (f->FirstArgumentChoices != nullptr && k == 0) {
        code.Text("row");
      } else if (kind == 's') {
        code.Text("abc");
      } else if (kind == 'r' || kind == 'i') {
        code.Range("B1", "C3");
      } else {
        code.Integer(1);
      }
    }
    // Functions with a variable list carry a count byte after the opcode; writing one for the
    // others would put the rest of the code out of step.
    if (f->Arguments == ListArguments) {
      code.List(f->Opcode, static_cast<uint8_t>(count));
    } else {
      code.Op(f->Opcode);
    }
    // The counter is both the next free row and, at the end, the number of formulas, so skipped
    // opcodes leave no gaps in column A.
    sheet.Formula(WksCell(0, static_cast<uint16_t>(formulas++)), StaleValue, code.Bytes());
  }
  sheet.Eof();
  return sheet;
}

// Whatever each gives for such arguments, no formula may name a function the other
// spreadsheet does not know (#NAME?), and every one must be recalculated.
// (A formula giving an empty text reads back as no value.)
void ExpectEveryFunctionKnown(const std::map<int, std::string>& values, int formulas) {
  EXPECT_GE(static_cast<int>(values.size()), formulas - 2);
  for (const auto& [row, value] : values) {
    EXPECT_NE(value, "e #NAME?") << "row " << row;
    // This text is StaleValue as the reader prints it, so the two have to be changed together.
    EXPECT_NE(value, "n 123456789.0") << "row " << row << " was not recalculated";
  }
}

TEST(FormulaRecalc, EveryFunctionIsKnownToGnumericAndLibreOffice) {
  if (!HasWorkbookReader()) GTEST_SKIP() << "python3-openpyxl is not installed: not checked";
  int formulas = 0;
  std::string in = ScratchDirectory("formula_recalc_functions") + "/FUNCS.xlsx";
  // This call also fills in formulas, which the checks below rely on.
  WorkbookReport report = WriteWorkbookForTest(EveryFunctionSheet(formulas), in);
  ASSERT_TRUE(report.Written) << report.Error;
  ASSERT_EQ(report.FormulasKeptAsValues, 0);
  std::string error;
  if (HasGnumeric()) {
    std::string out = RecalculateWithGnumeric(in);
    ASSERT_FALSE(out.empty());
    ExpectEveryFunctionKnown(ColumnA(out, error), formulas);
    EXPECT_EQ(error, "");
  } else {
    // A message instead of a skip, so that the other spreadsheet is still checked.
    std::cout << "gnumeric's ssconvert is not installed: not checked with gnumeric\n";
  }
  if (HasLibreOffice()) {
    std::string out = ConvertWithLibreOfficeRecalculating(in, in.substr(0, in.rfind('/')));
    ASSERT_FALSE(out.empty());
    ExpectEveryFunctionKnown(ColumnA(out, error), formulas);
    EXPECT_EQ(error, "");
  } else {
    std::cout << "LibreOffice is not installed: not checked with LibreOffice\n";
  }
}

}  // namespace
