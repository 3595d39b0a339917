// PIC records written as DXF and read back with dxflib's reader: layers, polylines, hatches
// with outlines, texts with their justification, and damaged or unwritable files.
#include "pictures/pic_to_dxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/dxf_capture.h"
#include "support/pic_bytes.h"
#include "support/test_paths.h"

namespace {

std::vector<DxfPoint> Points(const std::vector<std::pair<double, double>>& mm) {
  std::vector<DxfPoint> points;
  for (auto [x, y] : mm) points.push_back({x, y});
  return points;
}

void ExpectPoints(const std::vector<DxfPoint>& actual, const std::vector<DxfPoint>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].X, expected[i].X, 1e-9);
    EXPECT_NEAR(actual[i].Y, expected[i].Y, 1e-9);
  }
}

DxfCapture Convert(const PicBytes& pic, const std::string& name, PicConversion& result) {
  std::string path = ScratchDirectory("pic_to_dxf_" + name) + "/" + name + ".dxf";
  result = WritePicAsDxf(pic.Bytes(), path);
  return ReadDxfFile(path);
}

// The SVG's font for an advance of 40 (its size 40 / 0.6), in mm: the baseline lies its
// ascent below a hanging text's point, its descent above a standing one's, and the middle of
// the two on a centred one's.
constexpr double SizeOf40 = 40.0 / 0.6 / 10.0;
constexpr double AscentOf40 = 1567.0 / 2048.0 * SizeOf40;
constexpr double DescentOf40 = 483.0 / 2048.0 * SizeOf40;
constexpr double CentredOf40 = (AscentOf40 - DescentOf40) / 2.0;
// The DXF height is the font's cap height; the width factor: the cell's advance over the font's.
constexpr double CapHeightOf40 = 1493.0 / 2048.0 * SizeOf40;
constexpr double WidthFactorOf40 = 4.0 / (CapHeightOf40 * 1233.0 / 1493.0);

}  // namespace

TEST(WritePicAsDxf, AGraphBecomesEntitiesOnLayers) {
  PicBytes pic;
  pic.Colour(2).Move(100, 100).Draw(3300, 100).Draw(3300, 2200).Draw(100, 2200).Draw(100, 100);
  pic.Colour(4).Move(500, 500).Draw(1000, 800).Draw(1500, 600);
  pic.Colour(1).Polygon({{600, 100}, {600, 900}, {800, 900}, {800, 100}});
  pic.Colour(3).Size(40, 60);
  pic.Move(1700, 2150).Text(0x02, "Title");
  pic.Move(2000, 300).Text(0x01, "Legend");
  pic.Move(350, 1000).Text(0x03, "100");
  pic.Move(0, 1190).Text(0x12, "Thousands");
  pic.Move(360, 185).Text(0x05, "AB");
  pic.Move(1, 1000).Text(0x17, "YT");
  pic.End();
  PicConversion result;
  DxfCapture dxf = Convert(pic, "graph", result);
  ASSERT_TRUE(result.Written);
  EXPECT_EQ(result.Problem, "");
  ASSERT_TRUE(dxf.Read);

  std::map<std::string, int> layers = {
      {"0", 7}, {"TEXT", 7}, {"COLOUR_1", 172}, {"COLOUR_2", 92}, {"COLOUR_4", 12}};
  EXPECT_EQ(dxf.Layers, layers);

  ASSERT_EQ(dxf.Polylines.size(), 3u);
  EXPECT_EQ(dxf.Polylines[0].Layer, "COLOUR_2");
  EXPECT_EQ(dxf.Polylines[0].Flags, 0);
  ExpectPoints(dxf.Polylines[0].Vertices,
               Points({{10, 10}, {330, 10}, {330, 220}, {10, 220}, {10, 10}}));
  EXPECT_EQ(dxf.Polylines[1].Layer, "COLOUR_4");
  ExpectPoints(dxf.Polylines[1].Vertices, Points({{50, 50}, {100, 80}, {150, 60}}));
  // The bar: a solid hatch and its closed outline, on the bar's colour.
  EXPECT_EQ(dxf.Polylines[2].Layer, "COLOUR_1");
  EXPECT_EQ(dxf.Polylines[2].Flags, 1);
  std::vector<DxfPoint> bar = Points({{60, 10}, {60, 90}, {80, 90}, {80, 10}});
  ExpectPoints(dxf.Polylines[2].Vertices, bar);
  ASSERT_EQ(dxf.Hatches.size(), 1u);
  EXPECT_EQ(dxf.Hatches[0].Layer, "COLOUR_1");
  EXPECT_TRUE(dxf.Hatches[0].Solid);
  ExpectPoints(dxf.Hatches[0].EdgeStarts, bar);

  struct Expected {
    const char* Text;
    double X, Y;     // on the baseline
    int Horizontal;  // 72: 0 left, 1 centre, 2 right
    double Degrees;
  };
  const Expected texts[] = {
      {"Title", 170, 215 - AscentOf40, 1, 0}, {"Legend", 200, 30 - CentredOf40, 0, 0},
      {"100", 35, 100 - CentredOf40, 2, 0},   {"Thousands", AscentOf40, 119, 1, 90},
      {"AB", 36, 18.5 - AscentOf40, 0, 0},    {"YT", 0.1 + AscentOf40, 100, 0, 90},
  };
  ASSERT_EQ(dxf.Texts.size(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const Expected& e = texts[i];
    const DxfText& t = dxf.Texts[i];
    SCOPED_TRACE(e.Text);
    EXPECT_EQ(t.Text, e.Text);
    EXPECT_EQ(t.Layer, "TEXT");
    EXPECT_EQ(t.Colour, 132);
    EXPECT_EQ(t.Style, "MONOSPACE");
    EXPECT_NEAR(t.Alignment.X, e.X, 1e-9);
    EXPECT_NEAR(t.Alignment.Y, e.Y, 1e-9);
    EXPECT_EQ(t.HorizontalJustification, e.Horizontal);
    EXPECT_EQ(t.VerticalJustification, 0);  // the baseline
    EXPECT_NEAR(t.Degrees, e.Degrees, 1e-9);
    EXPECT_NEAR(t.Height, CapHeightOf40, 1e-9);
    EXPECT_NEAR(t.WidthFactor, WidthFactorOf40, 1e-9);
  }
}

TEST(WritePicAsDxf, TitleSizeOfOtherProgramsIsNarrowedToFit) {
  // 140 x 120: the advance is two thirds of the height, 80 units.
  PicBytes pic;
  pic.Size(140, 120).Move(1600, 2310).Text(0x02, "A title of thirty-three characters").End();
  PicConversion result;
  DxfCapture dxf = Convert(pic, "title", result);
  ASSERT_EQ(dxf.Texts.size(), 1u);
  EXPECT_NEAR(dxf.Texts[0].Height, 2 * CapHeightOf40, 1e-9);
  EXPECT_NEAR(dxf.Texts[0].WidthFactor, WidthFactorOf40, 1e-9);
  // It hangs from the page's top edge: its letters below it.
  EXPECT_NEAR(dxf.Texts[0].Alignment.Y, 231 - 2 * AscentOf40, 1e-9);
}

TEST(WritePicAsDxf, TextsKeepTheirCharacters) {
  struct TestCase {
    std::string Bytes;
    std::string Dxf;
  };
  const TestCase cases[] = {
      {"Plain text", "Plain text"},
      {"\x81"
       "ber",
       "\\U+00FCber"},  // code page 437 beyond ASCII
      {"50%", "50%"},
      {"%%d", "%%%%d"},  // no degree sign: the percent signs stay
      {"\x01", "\\U+263A"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Dxf);
    PicBytes pic;
    pic.Move(0, 0).Text(0x05, c.Bytes).End();
    PicConversion result;
    DxfCapture dxf = Convert(pic, "characters", result);
    ASSERT_EQ(dxf.Texts.size(), 1u);
    EXPECT_EQ(dxf.Texts[0].Text, c.Dxf);
  }
}

TEST(WritePicAsDxf, DamagedFileGivesTheDrawingUpToTheDamage) {
  PicBytes pic;
  pic.Colour(2).Move(0, 0).Draw(100, 0).Move(0, 10).Draw(100, 10).Byte(0x5F).Draw(5, 5).End();
  PicConversion result;
  DxfCapture dxf = Convert(pic, "damaged", result);
  EXPECT_TRUE(result.Written);
  EXPECT_EQ(result.Problem, "unknown record byte 5Fh at offset 38 (26h)");
  EXPECT_EQ(dxf.Polylines.size(), 2u);
}

TEST(WritePicAsDxf, UnwritablePathIsReported) {
  PicBytes pic;
  pic.End();
  std::string folder = ScratchDirectory("pic_to_dxf_unwritable");
  EXPECT_FALSE(WritePicAsDxf(pic.Bytes(), folder).Written);
  EXPECT_FALSE(WritePicAsDxf(pic.Bytes(), folder + "/missing/OUT.dxf").Written);
}
