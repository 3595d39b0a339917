// The graph record's bytes as the pictures and the charts both read them.
#include "worksheet/graph_reading.h"

#include <gtest/gtest.h>

namespace {

// Bit 0x80 makes X logarithmic and 0x40 does the same for Y, but only in a byte that does not mean
// colour. The rows 0x81 and 0x60 each keep one of those bits beside a colour bit and expect no
// logarithmic axis at all.
TEST(GraphReading, TheLogBitsCountOnlyWhileTheColourFlagIsClear) {
  struct Case {
    uint8_t Flags;
    bool X, Y, Colour;
  };
  const Case cases[] = {
      {0x00, false, false, false}, {0x80, true, false, false}, {0x40, false, true, false},
      {0xC0, true, true, false},   {0xFF, false, false, true}, {0x81, false, false, true},
      {0x60, false, false, true},  {0x01, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Flags));
    LogAxes logs = LogAxesOf(c.Flags);
    EXPECT_EQ(logs.X, c.X);
    EXPECT_EQ(logs.Y, c.Y);
    EXPECT_EQ(DrawsInColour(c.Flags), c.Colour);
  }
}

// Each row checks all five predicates for one code, so a code that slips into a wrong family shows
// up. Code 6 belongs to none of them.
TEST(GraphReading, TypeCodesNameTheirFamilies) {
  struct Case {
    uint8_t Type;
    bool NumericX, Pie, Bar, Stacked, Category;
  };
  const Case cases[] = {
      {0, true, false, false, false, false},  {1, false, false, true, false, true},
      {2, false, true, false, false, false},  {3, false, false, true, true, true},
      {4, false, false, false, false, true},  {5, false, false, true, true, true},
      {6, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    EXPECT_EQ(IsNumericXType(c.Type), c.NumericX);
    EXPECT_EQ(IsPieType(c.Type), c.Pie);
    EXPECT_EQ(IsBarType(c.Type), c.Bar);
    EXPECT_EQ(IsStackedType(c.Type), c.Stacked);
    EXPECT_EQ(HasCategoryAxisType(c.Type), c.Category);
  }
}

TEST(GraphReading, PatternsOfSeriesAndSlices) {
  const uint8_t series[] = {0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C};
  // Series count from 1 while the array counts from 0, hence k - 1 throughout.
  for (int k = 1; k <= GraphSeriesCount; ++k) {
    EXPECT_EQ(SeriesFillPattern(k), series[k - 1]) << k;
    // On the screen F's code is the scratch glyph of vertical text.
    EXPECT_EQ(ScreenSeriesFillPattern(k), k == 6 ? SolidBlockPattern : series[k - 1]) << k;
  }
  struct Slice {
    int Position;
    uint8_t Pattern;
    int Kind;
  };
  // Slice kinds repeat every six positions and the pattern is 0x86 plus the kind: position 7
  // leaves remainder 1 and gives 0x87. Position -1 has to wrap up to 5, where C++'s own remainder
  // would be -1.
  const Slice slices[] = {{1, 0x87, 1}, {5, 0x8B, 5}, {6, 0x86, 0}, {7, 0x87, 1}, {-1, 0x8B, 5}};
  for (const Slice& s : slices) {
    EXPECT_EQ(SlicePattern(s.Position), s.Pattern) << s.Position;
    EXPECT_EQ(SliceKind(s.Position), s.Kind) << s.Position;
  }
}

TEST(GraphReading, LineFormatsLabelAlignmentsAndTheDrawnFormat) {
  EXPECT_TRUE(ConnectsPoints(0x01) && !MarksPoints(0x01) && !DropsLines(0x01));
  // 0x06 sets two bits at once, so this line shows that both readings hold together while 0x01
  // stays clear.
  EXPECT_TRUE(!ConnectsPoints(0x06) && MarksPoints(0x06) && DropsLines(0x06));

  GraphDef g;
  SetDefaultGraph(g);
  const uint8_t bytes[] = {0, 1, 2, 3, 4, 9};
  // The alignments of series 1 to 6 lie in six consecutive bytes from offset 113. Code 9 is
  // outside the known 0 to 4 and must read as Other.
  for (int k = 1; k <= GraphSeriesCount; ++k) GraphByte(g, 113 + k - 1) = bytes[k - 1];
  const LabelAlignment expected[] = {LabelAlignment::Centre, LabelAlignment::Right,
                                     LabelAlignment::Below,  LabelAlignment::Left,
                                     LabelAlignment::Above,  LabelAlignment::Other};
  for (int k = 1; k <= GraphSeriesCount; ++k) {
    EXPECT_EQ(DataLabelAlignment(g, k), expected[k - 1]) << k;
  }

  // The general format, with or without the protection bit, is drawn with 2 decimals.
  EXPECT_EQ(DrawnNumberFormat(0x71), 0x82);
  // 0xF1 is 0x71 with the top bit set. Both become 0x82, while 0x02 just below passes through
  // without gaining that bit.
  EXPECT_EQ(DrawnNumberFormat(0xF1), 0x82);
  EXPECT_EQ(DrawnNumberFormat(0x02), 0x02);
  EXPECT_EQ(DrawnNumberFormat(0x31), 0x31);
}

}  // namespace
