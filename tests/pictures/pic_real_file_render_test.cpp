// A PIC file laid out as other programs print their graphs, drawn by rsvg-convert: every text
// stands inside the picture, none cut at an edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "pictures/pic_page.h"
#include "pictures/pic_to_dxf.h"
#include "pictures/pic_to_svg.h"
#include "support/dxf_capture.h"
#include "support/pic_bytes.h"
#include "support/png_reading.h"
#include "support/test_paths.h"

namespace {

// Page units shown around the page, and pixels per page unit, in the rendering.
constexpr int Margin = 200;
constexpr double PixelsPerUnit = 0.25;
// The colour outside the page: any other colour there is something drawn beyond the page.
constexpr uint32_t Outside = 0xFF00FF;
constexpr uint32_t White = 0xFFFFFF;

// The header says 3199 x 2310 (the real files' printing program scaled into that), the title
// hangs from the top edge, the Y title reads upward from the left edge, the X title stands on
// the bottom edge, and the axis labels end at their points.
PicBytes RealLikePic() {
  PicBytes pic;
  pic.Colour(0).Move(300, 200).Draw(3199, 200).Draw(3199, 2000).Draw(300, 2000).Draw(300, 200);
  pic.Size(140, 120).Move(1600, 2310).Text(0x02, "Sales by quarter, all regions, lb");
  pic.Size(70, 100).Move(0, 1100).Text(0x12, "Thousands of dollars, qyjg");
  pic.Move(1600, 0).Text(0x04, "Quarter, qyjg");
  pic.Size(40, 60);
  for (int y = 200; y <= 2000; y += 600) pic.Move(280, y).Text(0x03, "1,000");
  pic.Move(3199, 1000).Text(0x03, "Edge");
  return pic.End();
}

// The SVG with its view widened by the margin on every side, at PixelsPerUnit.
std::string WithMargin(std::string svg, const PicPage& page) {
  const int width = page.Width + 2 * Margin;
  const int height = page.Height + 2 * Margin;
  std::size_t start = svg.find(" width=\"");
  std::size_t end = svg.find('>', start);
  std::string view = " width=\"" + std::to_string(static_cast<int>(width * PixelsPerUnit)) +
                     "\" height=\"" + std::to_string(static_cast<int>(height * PixelsPerUnit)) +
                     "\" viewBox=\"" + std::to_string(-Margin) + " " + std::to_string(-Margin) +
                     " " + std::to_string(width) + " " + std::to_string(height) + "\"";
  return svg.replace(start, end - start, view);
}

bool HasRsvgConvert() { return std::system("rsvg-convert --version >/dev/null 2>&1") == 0; }

}  // namespace

TEST(RealPicFile, EveryTextInsideThePictureInRsvgConvert) {
  if (!HasRsvgConvert()) GTEST_SKIP() << "rsvg-convert is not installed (Debian librsvg2-bin)";
  const PicBytes pic = RealLikePic();
  const PicPage page = PicPageOf(ReadPic(pic.Bytes()));
  EXPECT_EQ(page.Width, 3400);
  EXPECT_EQ(page.Height, 2310);
  PicRenderResult svg = RenderPicToSvg(pic.Bytes());
  ASSERT_EQ(svg.Problem, "");

  std::string folder = ScratchDirectory("real_pic_render");
  std::string svgPath = folder + "/REAL.svg";
  std::string pngPath = folder + "/REAL.png";
  std::ofstream(svgPath) << WithMargin(svg.Svg, page);
  std::string command = "rsvg-convert -b '#FF00FF' -o '" + pngPath + "' '" + svgPath + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  PngFile png = ReadPngFile(pngPath);
  ASSERT_TRUE(png.Read);

  // The page in pixels; a pixel's width either side of its edges is the page's own blending.
  const double left = Margin * PixelsPerUnit;
  const double top = Margin * PixelsPerUnit;
  const double right = left + page.Width * PixelsPerUnit;
  const double bottom = top + page.Height * PixelsPerUnit;
  int outside = 0;
  int inkNearTop = 0;
  int inkNearLeft = 0;
  int inkNearBottom = 0;
  for (int y = 0; y < png.Height; ++y) {
    for (int x = 0; x < png.Width; ++x) {
      uint32_t pixel = png.Pixels[static_cast<std::size_t>(y) * png.Width + x];
      bool inPage = x >= left - 1 && x < right + 1 && y >= top - 1 && y < bottom + 1;
      bool clearOfEdges = x > left + 1 && x < right - 2 && y > top + 1 && y < bottom - 2;
      if (!inPage && pixel != Outside) ++outside;
      if (!clearOfEdges || pixel == White) continue;
      if (y < top + 40) ++inkNearTop;
      if (x < left + 40) ++inkNearLeft;
      if (y > bottom - 40) ++inkNearBottom;
    }
  }
  EXPECT_EQ(outside, 0) << "pixels drawn beyond the page; see " << pngPath;
  // The texts at the edges are drawn, inside.
  EXPECT_GT(inkNearTop, 100);
  EXPECT_GT(inkNearLeft, 100);
  EXPECT_GT(inkNearBottom, 100);
}

// In the DXF the texts stand on baselines inside the drawing's limits, with room for their
// cap height: the title below the top edge, the Y title right of the left edge.
TEST(RealPicFile, DxfTextsInsideTheLimits) {
  std::string path = ScratchDirectory("real_pic_dxf") + "/REAL.dxf";
  ASSERT_TRUE(WritePicAsDxf(RealLikePic().Bytes(), path).Written);
  DxfCapture dxf = ReadDxfFile(path);
  ASSERT_TRUE(dxf.Read);
  ASSERT_GE(dxf.Texts.size(), 3u);
  const DxfText& title = dxf.Texts[0];
  EXPECT_LE(title.Alignment.Y + title.Height, 231.0);
  EXPECT_GT(title.Alignment.Y + title.Height, 225.0);
  const DxfText& yTitle = dxf.Texts[1];
  EXPECT_NEAR(yTitle.Degrees, 90, 1e-9);
  EXPECT_GE(yTitle.Alignment.X - yTitle.Height, 0.0);
  const DxfText& xTitle = dxf.Texts[2];
  EXPECT_GT(xTitle.Alignment.Y, 0.0);
}
