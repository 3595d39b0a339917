// Sheet names the workbook accepts, and the references charts make to the first sheet.
#include <gtest/gtest.h>

#include "workbook/sheet_names.h"

namespace {

TEST(SheetNames, NamesBreakingTheRulesAreMadeValid) {
  struct Case {
    std::string Wanted;
    std::string Name;
  };
  const Case cases[] = {
      {"SALES", "SALES"},
      {"Q1[a]:b*c?d/e\\f", "Q1_a__b_c_d_e_f"},
      {"O'NEIL'", "O_NEIL_"},
      {"", "Sheet"},
      {"history", "history_"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // UTF-8 stays
      {"bad\xFF\x01name", "bad__name"},            // neither UTF-8 nor printable
      {std::string("a\0b", 3), "a_b"},
  };
  for (const Case& c : cases) {
    SheetNames names;
    EXPECT_EQ(names.Take(c.Wanted), c.Name) << c.Wanted;
  }
}

TEST(SheetNames, EachNameIsUniqueWithoutRegardToCase) {
  SheetNames names;
  EXPECT_EQ(names.Take("SALES"), "SALES");
  EXPECT_EQ(names.Take("sales"), "sales (2)");
  EXPECT_EQ(names.Take("Sales"), "Sales (3)");
  EXPECT_EQ(names.Take("sales (2)"), "sales (2) (2)");
  std::string longName(31, 'X');
  EXPECT_EQ(names.Take(longName), longName);
  EXPECT_EQ(names.Take(longName), std::string(27, 'X') + " (2)");
}

TEST(SheetNames, ReferencesQuoteTheSheetWhereItsNameNeedsIt) {
  EXPECT_EQ(CellFormula("SALES", 4, 2), "=SALES!$C$5");
  EXPECT_EQ(CellFormula("Q1 SALES", 0, 0), "='Q1 SALES'!$A$1");
  EXPECT_EQ(CellFormula("A1", 0, 0), "='A1'!$A$1");
  EXPECT_EQ(RangeFormula("SALES", 1, 1, 6, 1), "=SALES!$B$2:$B$7");
  EXPECT_EQ(RangeFormula("SALES", 2047, 255, 2047, 255), "=SALES!$IV$2048");
}

// What goes before a reference to another sheet, or to a range across sheets.
TEST(SheetNames, PrefixesQuoteEachSheetOnItsOwn) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"SALES", "SALES!"}, {"Q1 SALES", "'Q1 SALES'!"}, {"B2", "'B2'!"},
      {"C", "'C'!"}, {"r", "'r'!"},  // a column or row in the other notation
      {"SALES:COSTS", "SALES:COSTS!"}, {"SALES:Q1 COSTS", "SALES:'Q1 COSTS'!"},
      {"A:C", "A:'C'!"}, {"it's", "'it''s'!"},
  };
  // clang-format on
  for (auto [sheets, prefix] : cases) EXPECT_EQ(SheetReferencePrefix(sheets), prefix) << sheets;
}

}  // namespace
