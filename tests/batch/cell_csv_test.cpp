// CSV fields of the cell listing: quoted exactly when a reader would misread them.
#include "batch/cell_csv.h"

#include <gtest/gtest.h>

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
