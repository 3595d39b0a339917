// Formulas on cycles of references: self references, loops through ranges, and chains that
// only lead into a loop.
#include "workbook/formula_cycles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/wks_builder.h"

namespace {

struct Sheet {
  std::vector<std::vector<FormulaReference>> References;
  std::vector<FormulaNode> Nodes;

  // A formula at cell that refers to each of the ranges ("B1..B3" or "C4").
  void Add(const char* cell, const std::vector<const char*>& ranges) {
    std::vector<FormulaReference> refs;
    for (const char* r : ranges) {
      WksRange range(r);
      refs.push_back({range.FirstColumn, range.FirstRow, range.LastColumn, range.LastRow});
    }
    References.push_back(refs);
    WksCell c(cell);
    Nodes.push_back({c.Column, c.Row, nullptr});
  }

  std::string OnCycles() {
    for (std::size_t i = 0; i < Nodes.size(); ++i) Nodes[i].References = &References[i];
    auto result = FormulasOnCycles(Nodes);
    if (!result) return "too many";
    std::string s;
    for (bool b : *result) s += b ? '1' : '0';
    return s;
  }
};

TEST(FormulaCycles, FindsTheFormulasOnCyclesOnly) {
  struct Case {
    const char* Name;
    std::vector<std::pair<const char*, std::vector<const char*>>> Formulas;
    const char* Expected;
  };
  const std::vector<Case> cases = {
      {"no references", {{"A1", {}}}, "0"},
      {"a chain", {{"A1", {"A2"}}, {"A2", {"A3"}}, {"A3", {}}}, "000"},
      {"itself", {{"A1", {"A1"}}}, "1"},
      {"a range round itself", {{"B2", {"A1..C3"}}}, "1"},
      {"two in a loop", {{"A1", {"B1"}}, {"B1", {"A1"}}}, "11"},
      {"a loop through a range", {{"A1", {"B1..B5"}}, {"B3", {"A1"}}, {"B9", {"A1"}}}, "110"},
      {"a chain into a loop", {{"D1", {"A1"}}, {"A1", {"B1"}}, {"B1", {"A1"}}}, "011"},
      {"two loops", {{"A1", {"A2"}}, {"A2", {"A1"}}, {"C1", {"C1"}}, {"C2", {"A1..A2"}}}, "1110"},
      {"a range of plain cells", {{"A1", {"B1..IV2048"}}}, "0"},
  };
  for (const Case& c : cases) {
    Sheet sheet;
    for (const auto& [cell, ranges] : c.Formulas) sheet.Add(cell, ranges);
    EXPECT_EQ(sheet.OnCycles(), c.Expected) << c.Name;
  }
}

// A formula reading one that draws on the clock or on chance changes with it.
TEST(FormulaCycles, LivenessFollowsTheReferences) {
  struct Case {
    const char* Name;
    std::vector<std::pair<const char*, std::vector<const char*>>> Formulas;
    std::string LiveOnes;  // '1' for each formula that draws on them itself
    const char* Expected;
  };
  const std::vector<Case> cases = {
      {"alone", {{"A1", {}}, {"A2", {}}}, "10", "10"},
      {"a chain up to it", {{"A1", {"A2"}}, {"A2", {"A3"}}, {"A3", {}}}, "001", "111"},
      {"not the other way", {{"A1", {"A2"}}, {"A2", {"A3"}}, {"A3", {}}}, "100", "100"},
      {"through a range", {{"C1", {"A1..B9"}}, {"B5", {}}, {"D1", {"C9"}}}, "010", "110"},
      {"into a loop",
       {{"D1", {"A1"}}, {"A1", {"B1"}}, {"B1", {"A1", "C1"}}, {"C1", {}}},
       "0001",
       "1111"},
      {"a branch beside it",
       {{"A1", {"A2", "A3"}}, {"A2", {}}, {"A3", {}}, {"A4", {"A3"}}},
       "0100",
       "1100"},
  };
  for (const Case& c : cases) {
    Sheet sheet;
    for (const auto& [cell, ranges] : c.Formulas) sheet.Add(cell, ranges);
    for (std::size_t i = 0; i < sheet.Nodes.size(); ++i) {
      sheet.Nodes[i].References = &sheet.References[i];
      sheet.Nodes[i].Live = c.LiveOnes[i] == '1';
    }
    std::optional<FormulaLinks> links = FollowFormulaLinks(sheet.Nodes);
    ASSERT_TRUE(links.has_value()) << c.Name;
    std::string live;
    for (bool b : links->Live) live += b ? '1' : '0';
    EXPECT_EQ(live, c.Expected) << c.Name;
  }
}

TEST(FormulaCycles, ALongChainNeedsNoDeepStack) {
  // Each formula of column A refers to the one below it; the last closes the loop or not.
  for (bool closed : {false, true}) {
    Sheet sheet;
    for (int row = 0; row < 2048; ++row) {
      sheet.References.push_back({{0, (row + 1) % 2048, 0, (row + 1) % 2048}});
      if (row == 2047 && !closed) sheet.References.back().clear();
      sheet.Nodes.push_back({0, row, nullptr});
    }
    EXPECT_EQ(sheet.OnCycles(), std::string(2048, closed ? '1' : '0'));
  }
}

TEST(FormulaCycles, TooManyLinksGiveNoAnswer) {
  // 2,000 formulas each over a range holding all of them: 4 million links.
  Sheet sheet;
  for (int row = 0; row < 2000; ++row) {
    sheet.References.push_back({{0, 0, 0, 1999}});
    sheet.Nodes.push_back({0, row, nullptr});
  }
  for (std::size_t i = 0; i < sheet.Nodes.size(); ++i)
    sheet.Nodes[i].References = &sheet.References[i];
  EXPECT_FALSE(FormulasOnCycles(sheet.Nodes, 1'000'000).has_value());
  EXPECT_TRUE(FormulasOnCycles(sheet.Nodes, 10'000'000).has_value());
}

}  // namespace
