// Text and number helpers: padding, names, cell names, number texts, rounding, the I/O flag.
#include "util/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/real48.h"

namespace {

const std::string Twenty = "ABCDEFGHIJKLMNOPQRST";

TEST(TextHelpers, PadTextFitsAField) {
  struct TestCase {
    std::string Text;
    int Width;
    std::string Expected;
  };
  const TestCase cases[] = {
      {Twenty, -15, "ABCDEFGHIJKLMNO"},
      {Twenty, 15, "ABCDEFGHIJKLMNO"},
      {Twenty, -25, "     " + Twenty},
      {Twenty, 25, Twenty + "     "},
      {Twenty, 20, Twenty},
      {Twenty, 0, ""},
      {"", 4, "    "},
      {"", -4, "    "},
      {"", 0, ""},
      {"ab", 300, "ab" + std::string(238, ' ')},
  };
  ResetTextHelpers();
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Text + " to " + std::to_string(c.Width));
    EXPECT_EQ(PadText(c.Text, c.Width), c.Expected);
  }
}

TEST(TextHelpers, NamesAreCleanedAndCut) {
  struct TestCase {
    std::string Text;
    std::string Cleaned;
  };
  const TestCase cases[] = {
      {" my file.wks", "MYFILE.WKS"},    {"  ", ""}, {"a b\tc", "AB\tC"},
      {"\x84sub_dir", "\x84SUB_DIR"},  // only a..z change case
      {"C:\\Data\\Q1 ", "C:\\DATA\\Q1"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string s = c.Text;
    CleanName(s);
    EXPECT_EQ(s, c.Cleaned);
  }
  EXPECT_EQ(CutText(std::string(300, 'x')).size(), MaxTextLength);
  EXPECT_EQ(CutText("abcdef", 4), "abcd");
  EXPECT_EQ(CutText("abc", 4), "abc");
}

TEST(TextHelpers, DirectoriesEndWithABackslashThatAlwaysFits) {
  struct TestCase {
    std::string Dir;
    std::string Expected;
  };
  const TestCase cases[] = {
      {"", "\\"},
      {"C:\\DATA", "C:\\DATA\\"},
      {"C:\\DATA\\", "C:\\DATA\\"},
      {std::string(240, 'D'), std::string(239, 'D') + "\\"},
      {std::string(239, 'D') + "\\", std::string(239, 'D') + "\\"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Dir);
    EXPECT_EQ(WithTrailingBackslash(c.Dir), c.Expected);
  }
}

TEST(TextHelpers, ColumnLettersAndCellNames) {
  struct TestCase {
    int16_t Row;
    int Column;
    std::string Letters;
    std::string Name;
  };
  const TestCase cases[] = {
      {0, 0, "A", "A1"},     {0, 25, "Z", "Z1"},         {0, 26, "AA", "AA1"},
      {9, 51, "AZ", "AZ10"}, {0, 52, "BA", "BA1"},       {2047, 255, "IV", "IV2048"},
      {99, 1, "B", "B100"},  {32767, 0, "A", "A-32768"},  // 16-bit row + 1 wraps
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ColumnLetters(c.Column), c.Letters);
    EXPECT_EQ(CellName(c.Row, c.Column), c.Name);
  }
}

TEST(TextHelpers, AbsoluteCellNames) {
  EXPECT_EQ(CellName(6, 1, true, true), "$B$7");
  EXPECT_EQ(CellName(6, 1, true, false), "$B7");
  EXPECT_EQ(CellName(6, 1, false, true), "B$7");
  EXPECT_EQ(CellName(8191, 255, true, true), "$IV$8192");
}

TEST(TextHelpers, CellNamesAreReadFromAPosition) {
  struct TestCase {
    std::string Text;
    std::size_t Start;
    bool Read;
    int Row, Column;
    std::size_t End;
  };
  const TestCase cases[] = {
      {"A1", 0, true, 0, 0, 2},
      {"iv2048", 0, true, 2047, 255, 6},
      {"B3..C4", 0, true, 2, 1, 2},
      {"B3..C4", 4, true, 3, 2, 6},
      {"ZZ99999", 0, true, 99998, 701, 7},
      {"A0", 0, false, 0, 0, 0},
      {"ABC1", 0, false, 0, 0, 0},
      {"A123456", 0, false, 0, 0, 0},
      {"12", 0, false, 0, 0, 0},
      {"A", 0, false, 0, 0, 0},
      {"", 0, false, 0, 0, 0},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::size_t pos = c.Start;
    int row = 0, column = 0;
    ASSERT_EQ(ReadCellName(c.Text, pos, row, column), c.Read);
    if (!c.Read) {
      EXPECT_EQ(pos, c.Start) << "a name not read leaves the position";
      continue;
    }
    EXPECT_EQ(row, c.Row);
    EXPECT_EQ(column, c.Column);
    EXPECT_EQ(pos, c.End);
  }
}

TEST(TextHelpers, RealToTextShortestPlainOrScientific) {
  struct TestCase {
    double Value;
    std::string Text;
  };
  const TestCase cases[] = {
      {0, "0"},
      {5, "5"},
      {-0.25, "-0.25"},
      {123.456, "123.456"},
      {1000000, "1000000"},
      {-1000000, "-1000000"},
      {1000001, " 1.000001E+06"},
      {1234567, " 1.234567E+06"},
      {-1234567, "-1.234567E+06"},
      {0.0000005, " 5E-07"},
      {1E-6, "0.000001"},
      {-1E-6, "-0.000001"},
      {9.99999E-7, " 9.99999E-07"},
      {-0.0000005, "-5E-07"},
      {0.00000123456789, "0.00000123457"},
      {1.0 / 3, "0.33333333333"},
      {2.0 / 3, "0.66666666667"},
      {123456.789012345, "123456.78901"},
      {999999.9999999, "1000000"},
      {0.1, "0.1"},
      {1E30, " 1E+30"},
      {1.23456789012E-20, " 1.23456789E-20"},
      {9.9999999999E10, " 1E+11"},
      {12345678901.0, " 1.23456789E+10"},
      {1.7E38, " 1.7E+38"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(RealToText(NearestReal48(c.Value)), c.Text);
  }
}

TEST(TextHelpers, RealToTextOfValuesNoRealHolds) {
  EXPECT_EQ(RealToText(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(RealToText(1E300), " 1.701411835E+38");
  EXPECT_EQ(RealToText(-std::numeric_limits<double>::infinity()), "-1.701411835E+38");
  EXPECT_EQ(RealToText(1E-300), "0");
}

TEST(TextHelpers, SafeRoundHalvesAwayFromZeroWithin16Bits) {
  struct TestCase {
    double Value;
    int16_t Rounded;
  };
  const TestCase cases[] = {
      {2.5, 3},           {-2.5, -3}, {2.4999, 2}, {-0.4, 0},  {32766.4, 32766}, {32766.5, 32767},
      {-32766.5, -32767}, {32767, 0}, {-32767, 0}, {40000, 0}, {-1E30, 0},       {0, 0},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(SafeRound(c.Value), c.Rounded);
  }
  EXPECT_EQ(SafeRound(std::nan("")), 0);
  EXPECT_EQ(SafeRound(std::numeric_limits<double>::infinity()), 0);
}

TEST(TextHelpers, SmallTextAndIntegerHelpers) {
  int16_t a = 5, b = 3;
  OrderPair(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  OrderPair(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  a = 3, b = 3;
  OrderPair(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  a = -1, b = 7;
  SwapInts(a, b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, -1);

  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-32768), "-32768");
  EXPECT_EQ(IntToText(32767), "32767");
  EXPECT_EQ(DropFirstChar("abc"), "bc");
  EXPECT_EQ(DropFirstChar(""), "");
  EXPECT_EQ(RepeatChar('-', 3), "---");
  EXPECT_EQ(RepeatChar('-', 0), "");
  EXPECT_EQ(RepeatChar('-', -2), "");
  EXPECT_EQ(RepeatChar('-', 500), std::string(240, '-'));
  EXPECT_EQ(LastNotChar("ab  ", ' '), 2);
  EXPECT_EQ(LastNotChar("   ", ' '), 0);
  EXPECT_EQ(LastNotChar("", ' '), 0);
  EXPECT_EQ(LastNotChar("abc", ' '), 3);
  std::string s = "Mixed 123 z";
  UpperCaseText(s);
  EXPECT_EQ(s, "MIXED 123 Z");
  s = " a  b ";
  RemoveBlanks(s);
  EXPECT_EQ(s, "ab");
}

}  // namespace
