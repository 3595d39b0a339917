// The page a PIC picture is drawn on: the header's extent, our own page and what is drawn.
#include "pictures/pic_page.h"

#include <gtest/gtest.h>

#include <string>

#include "support/pic_bytes.h"

TEST(PicPageOf, TheLargestOfHeaderOwnPageAndDrawing) {
  struct TestCase {
    const char* Name;
    PicBytes Pic;
    int Width;
    int Height;
  };
  const std::string past(40, 'W');
  const TestCase cases[] = {
      {"our own header names 3199 x 2310", PicBytes().End(), 3400, 2310},
      {"a header of no extent", PicBytes().Extent(0, 0).End(), 3400, 2300},
      {"a negative extent", PicBytes().Extent(-1, -30000).End(), 3400, 2300},
      {"a larger header", PicBytes().Extent(4000, 3000).End(), 4000, 3000},
      {"a line past the right edge", PicBytes().Move(0, 0).Draw(3500, 100).End(), 3500, 2310},
      {"a polygon past the top", PicBytes().Polygon({{0, 0}, {10, 2400}, {20, 0}}).End(), 3400,
       2400},
      // 40 advance from 3300: the text's box ends at 3540.
      {"a text running past the right edge",
       PicBytes().Size(40, 60).Move(3300, 1000).Text(0x01, "ABCDEF").End(), 3540, 2310},
      // Standing on the top edge: its descent and ascent above it (77.6 for a 40 advance).
      {"a text standing on the top edge",
       PicBytes().Size(40, 60).Move(1000, 2310).Text(0x04, "A").End(), 3400, 2377},
      {"a text hanging from the top edge stays on the page",
       PicBytes().Size(140, 120).Move(1600, 2310).Text(0x02, "Title").End(), 3400, 2310},
      {"no page beyond the reach of PIC words",
       PicBytes().Size(32767, 32767).Move(32767, 32767).Text(0x01, past).End(), 32767, 32767},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    PicPage page = PicPageOf(ReadPic(c.Pic.Bytes()));
    EXPECT_EQ(page.Width, c.Width);
    EXPECT_EQ(page.Height, c.Height);
  }
}
