// PIC records drawn as SVG: lines, polygons, placed and turned texts, and damaged files.
#include "pictures/pic_to_svg.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<uint8_t> Header = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                     0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};

std::vector<uint8_t> Pic(const std::vector<uint8_t>& records) {
  std::vector<uint8_t> bytes = Header;
  bytes.insert(bytes.end(), records.begin(), records.end());
  return bytes;
}

// The drawn elements: what lies between the opening of the drawing group and its end.
std::string Body(const std::string& svg) {
  const std::string open = "xml:space=\"preserve\">\n";
  std::size_t start = svg.find(open);
  std::size_t end = svg.rfind("</g>");
  if (start == std::string::npos || end == std::string::npos) return "<no drawing group>";
  start += open.size();
  return svg.substr(start, end - start);
}

// fontSize: the size at which a 0.6-em monospace advance is the cell's advance.
std::string Text(const std::string& x, const std::string& y, const std::string& fontSize,
                 const std::string& length, const std::string& colour, const std::string& text,
                 const std::string& rotation = "") {
  std::string e = "<text xml:space=\"preserve\" x=\"" + x + "\" y=\"" + y + "\" font-size=\"" +
                  fontSize + "\" textLength=\"" + length + "\" lengthAdjust=\"spacing\" fill=\"" +
                  colour + "\"";
  if (!rotation.empty()) e += " transform=\"rotate(" + rotation + " " + x + " " + y + ")\"";
  return e + ">" + text + "</text>\n";
}

// The records our own writer puts before every drawing.
const std::vector<uint8_t> OwnStart = {0xA7, 0x01, 0xB0, 0xAC, 0x00, 0x09, 0x00, 0x0D, 0xAC,
                                       0x00, 0x28, 0x00, 0x3C, 0xAC, 0x00, 0x28, 0x00, 0x3C};

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(RenderPicToSvg, RecordsBecomeElements) {
  struct TestCase {
    const char* Name;
    std::vector<uint8_t> Records;
    std::string Body;
    std::string Problem;
  };
  const TestCase cases[] = {
      {"our own start draws nothing", Join(OwnStart, {0x60}), "", ""},
      {"a line: y flipped",
       {0xB2, 0xA0, 0x00, 0x64, 0x08, 0x34, 0xA2, 0x01, 0x2C, 0x08, 0x34, 0x60},
       "<line x1=\"100\" y1=\"210\" x2=\"300\" y2=\"210\" stroke=\"#00AA00\"/>\n",
       ""},
      {"lines sharing a point stay apart after a new move",
       {0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x0A, 0x00, 0x00, 0xA0,
        0x00, 0x0A, 0x00, 0x00, 0xA2, 0x00, 0x0A, 0x00, 0x0A, 0x60},
       "<line x1=\"0\" y1=\"2310\" x2=\"10\" y2=\"2310\" stroke=\"#000000\"/>\n"
       "<line x1=\"10\" y1=\"2310\" x2=\"10\" y2=\"2300\" stroke=\"#000000\"/>\n",
       ""},
      {"a polyline: several draws after one move",
       {0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x0A, 0x00, 0x00, 0xA2,
        0x00, 0x0A, 0x00, 0x0A, 0xA2, 0x00, 0x00, 0x00, 0x0A, 0x60},
       "<polyline points=\"0,2310 10,2310 10,2300 0,2300\" fill=\"none\" stroke=\"#000000\"/>\n",
       ""},
      {"a colour change ends a polyline",
       {0xB1, 0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x0A, 0x00, 0x00, 0xBC, 0xA2, 0x00, 0x0A,
        0x00, 0x0A, 0x60},
       "<line x1=\"0\" y1=\"2310\" x2=\"10\" y2=\"2310\" stroke=\"#0000AA\"/>\n"
       "<line x1=\"10\" y1=\"2310\" x2=\"10\" y2=\"2300\" stroke=\"#FF5555\"/>\n",
       ""},
      {"a draw without a move starts at the origin",
       {0xA2, 0x00, 0x05, 0x00, 0x05, 0x60},
       "<line x1=\"0\" y1=\"2310\" x2=\"5\" y2=\"2305\" stroke=\"#000000\"/>\n",
       ""},
      {"negative words",
       {0xA0, 0xFF, 0xFB, 0xFF, 0xFB, 0xA2, 0x80, 0x00, 0x7F, 0xFF, 0x60},
       "<line x1=\"-5\" y1=\"32772\" x2=\"-32768\" y2=\"0\" stroke=\"#000000\"/>\n",
       ""},
      {"a polygon (D0h) in the current colour",
       {0xB4, 0xD0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x64, 0x00, 0x64,
        0x60},
       "<polygon points=\"0,2310 100,2310 100,2210\" fill=\"#AA0000\" fill-opacity=\"0.45\" "
       "stroke=\"#AA0000\"/>\n",
       ""},
      {"a polygon (30h)",
       {0xB6, 0x30, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00,
        0x00, 0x00, 0x64, 0x00, 0x64, 0x00, 0x00, 0x00, 0x64, 0x60},
       "<polygon points=\"0,2310 100,2310 100,2210 0,2210\" fill=\"#AA5500\" fill-opacity=\"0.45\" "
       "stroke=\"#AA5500\"/>\n",
       ""},
      {"horizontal text (05h): the point is its top-left",
       {0xAC, 0x00, 0x28, 0x00, 0x3C, 0xA0, 0x01, 0x68, 0x00, 0xB9, 0xA8, 0x05, 0x41, 0x42, 0x00,
        0x60},
       Text("360", "2176.01", "66.67", "80", "#000000", "AB"),
       ""},
      {"rotated text (17h): the point is its bottom-left, reading upward",
       {0xB3, 0xAC, 0x00, 0x3C, 0x00, 0x5A, 0xA0, 0x00, 0x01, 0x03, 0xE8, 0xA8, 0x17, 0x59, 0x54,
        0x00, 0x60},
       Text("77.51", "1310", "100", "120", "#00AAAA", "YT", "-90"),
       ""},
      {"rotated axis title (12h): right of the point, centred on it, reading upward",
       {0xA0, 0x00, 0x64, 0x03, 0xE8, 0xA8, 0x12, 0x41, 0x42, 0x43, 0x00, 0x60},
       Text("151.01", "1370", "66.67", "120", "#000000", "ABC", "-90"),
       ""},
      {"centred text (00h)",
       {0xA0, 0x06, 0xA4, 0x04, 0x7E, 0xA8, 0x00, 0x48, 0x49, 0x00, 0x60},
       Text("1660", "1177.64", "66.67", "80", "#000000", "HI"),
       ""},
      {"placements 1 to 4 and the corners 6 and 8",
       {0xA0, 0x03, 0xE8, 0x03, 0xE8, 0xA8, 0x01, 0x41, 0x00, 0xA8, 0x02, 0x41, 0x00, 0xA8, 0x03,
        0x41, 0x00, 0xA8, 0x04, 0x41, 0x00, 0xA8, 0x06, 0x41, 0x00, 0xA8, 0x08, 0x41, 0x00, 0x60},
       Text("1000", "1327.64", "66.67", "40", "#000000", "A") +
           Text("980", "1361.01", "66.67", "40", "#000000", "A") +
           Text("960", "1327.64", "66.67", "40", "#000000", "A") +
           Text("980", "1294.28", "66.67", "40", "#000000", "A") +
           Text("960", "1361.01", "66.67", "40", "#000000", "A") +
           Text("960", "1294.28", "66.67", "40", "#000000", "A"),
       ""},
      // Codes 1 to 4 turn with the text: reading upward, the text's start is at the bottom.
      {"rotated 11h to 14h: the anchor in the text's own frame",
       {0xA0, 0x03, 0xE8, 0x03, 0xE8, 0xA8, 0x11, 0x41, 0x00, 0xA8, 0x13, 0x41, 0x00, 0xA8, 0x14,
        0x41, 0x00, 0x60},
       Text("1017.64", "1310", "66.67", "40", "#000000", "A", "-90") +
           Text("1017.64", "1350", "66.67", "40", "#000000", "A", "-90") +
           Text("984.28", "1330", "66.67", "40", "#000000", "A", "-90"),
       ""},
      // Other programs' titles: 140 x 120 draws 80 a character, so 33 fit on the page.
      {"a title of 140 x 120 hanging below its point",
       Join({0xAC, 0x00, 0x8C, 0x00, 0x78, 0xA0, 0x06, 0x40, 0x09, 0x06, 0xA8, 0x02},
            Join(std::vector<uint8_t>(33, 'T'), {0x00, 0x60})),
       Text("280", "102.02", "133.33", "2640", "#000000", std::string(33, 'T')), ""},
      {"half and three-quarter turns",
       {0xA0, 0x03, 0xE8, 0x03, 0xE8, 0xA8, 0x25, 0x41, 0x00, 0xA8, 0x35, 0x41, 0x00, 0x60},
       Text("1040", "1325.72", "66.67", "40", "#000000", "A", "180") +
           Text("1015.72", "1310", "66.67", "40", "#000000", "A", "90"),
       ""},
      {"a size record of another proportion",
       {0xAC, 0x00, 0x14, 0x00, 0x1E, 0xA0, 0x00, 0x00, 0x00, 0x1E, 0xA8, 0x05, 0x41, 0x42, 0x00,
        0x60},
       Text("0", "2305.50", "33.33", "40", "#000000", "AB"),
       ""},
      {"a size of zero draws no text",
       {0xAC, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x00, 0xA8, 0x05, 0x41, 0x00, 0x60},
       "",
       ""},
      {"text is escaped, code page 437, blanks kept",
       {0xA0, 0x00, 0x00, 0x00, 0x3C, 0xA8, 0x05, 0x20, 0x3C, 0x26, 0x3E, 0x81, 0x20, 0x00, 0x60},
       Text("0", "2301.01", "66.67", "240", "#000000", " &lt;&amp;&gt;\xC3\xBC "),
       ""},
      {"an empty text draws nothing",
       {0xA0, 0x00, 0x00, 0x00, 0x00, 0xA8, 0x05, 0x00, 0x60},
       "",
       ""},
      {"every colour code",
       {0xB9, 0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x01, 0x00, 0x00, 0xBF,
        0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x01, 0x00, 0x00, 0x60},
       "<line x1=\"0\" y1=\"2310\" x2=\"1\" y2=\"2310\" stroke=\"#5555FF\"/>\n"
       "<line x1=\"0\" y1=\"2310\" x2=\"1\" y2=\"2310\" stroke=\"#FFFFFF\"/>\n",
       ""},
      {"padding after the end record", {0x60, 0x1A, 0x1A, 0x00, 0x00, 0x1A}, "", ""},
      // Damaged files: the picture so far, and a problem naming the offset.
      {"an unknown byte",
       {0xB2, 0xA0, 0x00, 0x64, 0x08, 0x34, 0xA2, 0x01, 0x2C, 0x08, 0x34, 0x5F, 0xA2, 0x00, 0x00,
        0x00, 0x00, 0x60},
       "<line x1=\"100\" y1=\"210\" x2=\"300\" y2=\"210\" stroke=\"#00AA00\"/>\n",
       "unknown record byte 5Fh at offset 28 (1Ch)"},
      {"bytes after the end record that are no padding",
       {0x60, 0x1A, 0x41},
       "",
       "unexpected byte 41h at offset 19 (13h) after the end record"},
      {"no end record",
       {0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x0A, 0x00, 0x00, 0xA2, 0x00, 0x0A, 0x00, 0x0A},
       "<polyline points=\"0,2310 10,2310 10,2300\" fill=\"none\" stroke=\"#000000\"/>\n",
       "the file ends at offset 32 (20h) without an end record"},
      {"a move cut short",
       {0xA0, 0x00, 0x64, 0x08},
       "",
       "the record A0h at offset 17 (11h) is cut short by the end of the file"},
      {"a draw cut short keeps the lines before it",
       {0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x0A, 0x00, 0x00, 0xA2, 0x00},
       "<line x1=\"0\" y1=\"2310\" x2=\"10\" y2=\"2310\" stroke=\"#000000\"/>\n",
       "the record A2h at offset 27 (1Bh) is cut short by the end of the file"},
      {"a size cut short",
       {0xAC, 0x00, 0x28, 0x00},
       "",
       "the record ACh at offset 17 (11h) is cut short by the end of the file"},
      {"a text without its zero byte",
       {0xA8, 0x05, 0x41, 0x42},
       "",
       "the record A8h at offset 17 (11h) is cut short by the end of the file"},
      {"a text without its direction byte",
       {0xA8},
       "",
       "the record A8h at offset 17 (11h) is cut short by the end of the file"},
      {"a polygon short of points",
       {0xD0, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00},
       "",
       "the record D0h at offset 17 (11h) is cut short by the end of the file"},
      {"a polygon without its count",
       {0x30},
       "",
       "the record 30h at offset 17 (11h) is cut short by the end of the file"},
      {"the fixed record cut short",
       {0xA7},
       "",
       "the record A7h at offset 17 (11h) is cut short by the end of the file"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    PicRenderResult result = RenderPicToSvg(Pic(c.Records));
    EXPECT_EQ(Body(result.Svg), c.Body);
    EXPECT_EQ(result.Problem, c.Problem);
  }
}

TEST(RenderPicToSvg, NoPictureWithoutTheHeader) {
  struct TestCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    std::string Problem;
  };
  std::vector<uint8_t> wrongByte =
      Pic({0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x01, 0x00, 0x00, 0x60});
  wrongByte[1] = 0x09;
  const TestCase cases[] = {
      {"empty file", {}, "not a PIC file: it ends at offset 0 (00h) inside the header"},
      {"header cut short", std::vector<uint8_t>(Header.begin(), Header.begin() + 10),
       "not a PIC file: it ends at offset 10 (0Ah) inside the header"},
      {"another header", wrongByte,
       "not a PIC file: the header holds 09h at offset 1 (01h) where 00h belongs"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    PicRenderResult result = RenderPicToSvg(c.Bytes);
    EXPECT_EQ(result.Problem, c.Problem);
    EXPECT_EQ(Body(result.Svg), "");
  }
}

TEST(RenderPicToSvg, HeaderBytesPastTheSignatureMayDiffer) {
  std::vector<uint8_t> other =
      Pic({0xA0, 0x00, 0x00, 0x00, 0x00, 0xA2, 0x00, 0x01, 0x00, 0x00, 0x60});
  other[6] = 0x09;
  other[15] = 0x08;
  PicRenderResult result = RenderPicToSvg(other);
  EXPECT_EQ(result.Problem, "");
  EXPECT_NE(Body(result.Svg), "");
}

TEST(RenderPicToSvg, DamagedFilesStillGiveACompleteDocument) {
  // Record bytes, their operand bytes and padding, mixed with any bytes at all.
  const uint8_t likely[] = {0xA0, 0xA2, 0xA7, 0xA8, 0xAC, 0xB3, 0xD0,
                            0x30, 0x60, 0x00, 0x1A, 0x05, 0x17, 0xFF};
  std::mt19937 random(1991);
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> records;
    int count = static_cast<int>(random() % 48);
    for (int k = 0; k < count; ++k) {
      records.push_back(random() % 3 != 0 ? likely[random() % sizeof likely]
                                          : static_cast<uint8_t>(random()));
    }
    PicRenderResult result = RenderPicToSvg(Pic(records));
    ASSERT_GE(result.Svg.size(), 12u);
    ASSERT_EQ(result.Svg.substr(result.Svg.size() - 12), "</g>\n</svg>\n");
    if (!result.Problem.empty()) {
      ASSERT_NE(result.Problem.find(" at offset "), std::string::npos) << result.Problem;
    }
  }
}

TEST(RenderPicToSvg, DocumentIsAWhitePageOfThePicSize) {
  struct TestCase {
    const char* Name;
    std::vector<uint8_t> Records;
    std::string Size;     // the display size: half the page units
    std::string ViewBox;  // the page
  };
  const TestCase cases[] = {
      {"our own header", {0x60}, "width=\"1700\" height=\"1155\"", "0 0 3400 2310"},
      {"a line past the right edge",
       {0xA0, 0, 0, 0, 0, 0xA2, 0x0D, 0x49, 0, 0, 0x60},
       "width=\"1700.50\" height=\"1155\"",
       "0 0 3401 2310"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string svg = RenderPicToSvg(Pic(c.Records)).Svg;
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    EXPECT_NE(svg.find(c.Size + " viewBox=\"" + c.ViewBox + "\""), std::string::npos) << svg;
    std::string page = c.ViewBox.substr(4);
    std::string rect = "<rect x=\"0\" y=\"0\" width=\"" + page.substr(0, page.find(' ')) +
                       "\" height=\"" + page.substr(page.find(' ') + 1) + "\" fill=\"#FFFFFF\"/>";
    EXPECT_NE(svg.find(rect), std::string::npos) << svg;
    EXPECT_NE(svg.find("font-family=\"'DejaVu Sans Mono', 'Liberation Mono', 'Courier New', "
                       "monospace\""),
              std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 12), "</g>\n</svg>\n");
  }
}

TEST(PicColourToSvg, SixteenColoursAndNoMore) {
  const char* expected[] = {"#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
                            "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
                            "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(PicColourToSvg(c), expected[c]);
  }
  EXPECT_EQ(PicColourToSvg(16), "#000000");
  EXPECT_EQ(PicColourToSvg(-1), "#000000");
}

TEST(SvgPathFor, ExtensionBecomesSvg) {
  struct TestCase {
    const char* Pic;
    const char* Svg;
  };
  const TestCase cases[] = {
      {"MAIN.PIC", "MAIN.svg"},
      {"out/SALES.pic", "out/SALES.svg"},
      {"dir.v2/GRAPH", "dir.v2/GRAPH.svg"},
      {".hidden", ".hidden.svg"},
      {"a/b.c/d.PIC", "a/b.c/d.svg"},
      {"NAME", "NAME.svg"},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.Pic);
    EXPECT_EQ(SvgPathFor(c.Pic), c.Svg);
  }
}
