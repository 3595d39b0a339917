// PIC pictures drawn as SVG: a reader of the PIC records that draws what they hold.
#include "batch/pic_to_svg.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "util/cp437.h"

namespace {

// The fixed start of every PIC file.
constexpr std::array<uint8_t, 17> PicHeader = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                               0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};

// Record opcodes.
constexpr uint8_t MoveOp = 0xA0;
constexpr uint8_t DrawOp = 0xA2;
constexpr uint8_t FixedOp = 0xA7;       // one operand byte, no drawing
constexpr uint8_t TextOp = 0xA8;
constexpr uint8_t SizeOp = 0xAC;
constexpr uint8_t ColourOp = 0xB0;      // B0h to BFh: colour in the low nibble
constexpr uint8_t ColourOpMask = 0xF0;
constexpr uint8_t ColourCodeMask = 0x0F;
constexpr uint8_t PolygonOp = 0xD0;
constexpr uint8_t OtherPolygonOp = 0x30;  // the same operands as D0h
constexpr uint8_t EndOp = 0x60;
// Bytes that may pad a file after its end record.
constexpr uint8_t EndOfFilePad = 0x1A;
constexpr uint8_t ZeroPad = 0x00;

constexpr int PointBytes = 4;
constexpr int SizeBytes = 4;

// Text direction byte: placement code in the low nibble, quarter turns above it.
constexpr uint8_t PlacementMask = 0x0F;
constexpr int TurnShift = 4;
constexpr uint8_t TurnMask = 0x03;

// Text placement codes: where the point lies on the text's box as seen on the page.
enum Placement {
  Centred = 0,      // the box's centre
  RightOfPoint = 1, // the middle of its left edge
  BelowPoint = 2,   // the middle of its top edge
  LeftOfPoint = 3,  // the middle of its right edge
  AbovePoint = 4,   // the middle of its bottom edge
  // Corners, in reading order. Our own writer puts horizontal texts (5) with the point a
  // quarter of a character below the top-left of the screen glyphs, and rotated texts (7)
  // where the screen starts the first character at the bottom; 6 and 8 are the other two.
  TopLeftCorner = 5,
  TopRightCorner = 6,
  BottomLeftCorner = 7,
  BottomRightCorner = 8,
};

// The size the texts have before a file's first size record: the PIC character cell.
constexpr int DefaultCharWidth = 40;
constexpr int DefaultCharHeight = 60;
// The baseline lies this far down a character's height, leaving room for descenders.
constexpr double BaselineFraction = 0.75;

// How the picture is drawn.
constexpr int DisplayWidth = PicPageWidth / 2;
constexpr int DisplayHeight = PicPageHeight / 2;
constexpr int StrokeWidth = 4;
constexpr const char* FillOpacity = "0.45";

const std::array<const char*, 16> Palette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

struct PagePoint {
  int X = 0;
  int Y = 0;  // counted up from the bottom of the page
};

// State of the picture while its records are read.
struct PicState {
  const std::vector<uint8_t>* Bytes = nullptr;  // the whole file
  std::size_t Pos = 0;                          // offset of the next byte to read
  PagePoint Current;                            // the current point
  int Colour = 0;                               // the current colour code 0-15
  int CharWidth = DefaultCharWidth;             // text size of the last size record
  int CharHeight = DefaultCharHeight;
  std::vector<PagePoint> Path;  // the open polyline: a move and the draws after it
  int PathColour = 0;           // the colour the open polyline is drawn in
  std::string Body;             // the SVG elements drawn so far
  std::string Problem;          // why the reading stopped early, or empty
};

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*Xh", digits, value);
  return text;
}

std::string OffsetText(std::size_t offset) {
  return std::to_string(offset) + " (" + Hex(static_cast<unsigned>(offset), 2) + ")";
}

// A coordinate as SVG text: whole numbers plainly, others with two decimals.
std::string Num(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e9) return std::to_string(static_cast<long long>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

double SvgX(const PagePoint& p) { return p.X; }
double SvgY(const PagePoint& p) { return PicPageHeight - p.Y; }

std::string PointList(const std::vector<PagePoint>& points) {
  std::string list;
  for (const PagePoint& p : points) {
    if (!list.empty()) list += ' ';
    list += Num(SvgX(p)) + "," + Num(SvgY(p));
  }
  return list;
}

std::string XmlEscaped(const std::string& utf8) {
  std::string out;
  for (char ch : utf8) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += ch; break;
    }
  }
  return out;
}

bool HasBytes(const PicState& s, std::size_t count) { return s.Bytes->size() - s.Pos >= count; }

uint8_t ReadByte(PicState& s) { return (*s.Bytes)[s.Pos++]; }

// A 16-bit two's complement word, high byte first.
int ReadWord(PicState& s) {
  uint16_t high = ReadByte(s);
  uint16_t low = ReadByte(s);
  return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
}

PagePoint ReadPoint(PicState& s) {
  PagePoint p;
  p.X = ReadWord(s);
  p.Y = ReadWord(s);
  return p;
}

// Writes the open polyline: one segment as a line, more as a polyline.
void FlushPath(PicState& s) {
  if (s.Path.size() == 2) {
    s.Body += "<line x1=\"" + Num(SvgX(s.Path[0])) + "\" y1=\"" + Num(SvgY(s.Path[0])) +
              "\" x2=\"" + Num(SvgX(s.Path[1])) + "\" y2=\"" + Num(SvgY(s.Path[1])) +
              "\" stroke=\"" + PicColourToSvg(s.PathColour) + "\"/>\n";
  } else if (s.Path.size() > 2) {
    s.Body += "<polyline points=\"" + PointList(s.Path) + "\" fill=\"none\" stroke=\"" +
              PicColourToSvg(s.PathColour) + "\"/>\n";
  }
  s.Path.clear();
}

void DrawTo(PicState& s, const PagePoint& p) {
  if (s.Path.empty()) {
    s.Path.push_back(s.Current);
    s.PathColour = s.Colour;
  }
  s.Path.push_back(p);
  s.Current = p;
}

void DrawPolygon(PicState& s, const std::vector<PagePoint>& points) {
  std::string colour = PicColourToSvg(s.Colour);
  s.Body += "<polygon points=\"" + PointList(points) + "\" fill=\"" + colour +
            "\" fill-opacity=\"" + FillOpacity + "\" stroke=\"" + colour + "\"/>\n";
}

// The top-left corner (SVG coordinates) of a box of boxWidth x boxHeight placed on the
// point (px, py) by a placement code.
void PlaceBox(int code, double px, double py, double boxWidth, double boxHeight, double& left,
              double& top) {
  switch (code) {
    case RightOfPoint: left = px; top = py - boxHeight / 2; break;
    case BelowPoint: left = px - boxWidth / 2; top = py; break;
    case LeftOfPoint: left = px - boxWidth; top = py - boxHeight / 2; break;
    case AbovePoint: left = px - boxWidth / 2; top = py - boxHeight; break;
    case TopLeftCorner: left = px; top = py; break;
    case TopRightCorner: left = px - boxWidth; top = py; break;
    case BottomLeftCorner: left = px; top = py - boxHeight; break;
    case BottomRightCorner: left = px - boxWidth; top = py - boxHeight; break;
    default: left = px - boxWidth / 2; top = py - boxHeight / 2; break;  // centred
  }
}

void DrawText(PicState& s, uint8_t direction, const std::string& text) {
  int width = std::abs(s.CharWidth);
  int height = std::abs(s.CharHeight);
  if (text.empty() || width == 0 || height == 0) return;
  int turns = (direction >> TurnShift) & TurnMask;
  double length = static_cast<double>(width) * static_cast<double>(text.size());
  bool upright = turns % 2 == 0;
  double boxWidth = upright ? length : height;
  double boxHeight = upright ? height : length;
  double left = 0;
  double top = 0;
  PlaceBox(direction & PlacementMask, SvgX(s.Current), SvgY(s.Current), boxWidth, boxHeight,
           left, top);
  // The start of the baseline, and the turn that carries the text there.
  double above = BaselineFraction * height;
  double below = height - above;
  double x = left;
  double y = top + above;
  std::string rotation;
  if (turns == 1) {  // reading upward
    x = left + above;
    y = top + boxHeight;
    rotation = "-90";
  } else if (turns == 2) {  // upside down
    x = left + boxWidth;
    y = top + below;
    rotation = "180";
  } else if (turns == 3) {  // reading downward
    x = left + below;
    y = top;
    rotation = "90";
  }
  s.Body += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" +
            std::to_string(height) + "\" textLength=\"" + Num(length) +
            "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + PicColourToSvg(s.Colour) + "\"";
  if (!rotation.empty()) {
    s.Body += " transform=\"rotate(" + rotation + " " + Num(x) + " " + Num(y) + ")\"";
  }
  s.Body += ">" + XmlEscaped(Cp437ToUtf8(text)) + "</text>\n";
}

bool CutShort(PicState& s, std::size_t recordStart) {
  s.Problem = "the record " + Hex((*s.Bytes)[recordStart], 2) + " at offset " +
              OffsetText(recordStart) + " is cut short by the end of the file";
  return false;
}

// Reads the text operands: the direction byte, then the characters up to a zero byte.
bool ReadText(PicState& s, std::size_t start) {
  if (!HasBytes(s, 1)) return CutShort(s, start);
  uint8_t direction = ReadByte(s);
  std::string text;
  while (HasBytes(s, 1)) {
    uint8_t ch = ReadByte(s);
    if (ch == 0) {
      DrawText(s, direction, text);
      return true;
    }
    text += static_cast<char>(ch);
  }
  return CutShort(s, start);
}

bool ReadPolygon(PicState& s, std::size_t start) {
  if (!HasBytes(s, 1)) return CutShort(s, start);
  std::size_t count = std::size_t{ReadByte(s)} + 1;
  if (!HasBytes(s, count * PointBytes)) return CutShort(s, start);
  std::vector<PagePoint> points;
  for (std::size_t i = 0; i < count; ++i) points.push_back(ReadPoint(s));
  DrawPolygon(s, points);
  return true;
}

// After the end record only padding may follow.
void CheckPadding(PicState& s) {
  while (HasBytes(s, 1)) {
    std::size_t at = s.Pos;
    uint8_t b = ReadByte(s);
    if (b != EndOfFilePad && b != ZeroPad) {
      s.Problem = "unexpected byte " + Hex(b, 2) + " at offset " + OffsetText(at) +
                  " after the end record";
      return;
    }
  }
}

// Reads and draws one record; false when the reading stops (end record or a problem).
bool ReadRecord(PicState& s) {
  std::size_t start = s.Pos;
  if (!HasBytes(s, 1)) {
    s.Problem = "the file ends at offset " + OffsetText(start) + " without an end record";
    return false;
  }
  uint8_t op = ReadByte(s);
  if ((op & ColourOpMask) == ColourOp) {
    FlushPath(s);
    s.Colour = op & ColourCodeMask;
    return true;
  }
  switch (op) {
    case MoveOp:
      if (!HasBytes(s, PointBytes)) return CutShort(s, start);
      FlushPath(s);
      s.Current = ReadPoint(s);
      return true;
    case DrawOp:
      if (!HasBytes(s, PointBytes)) return CutShort(s, start);
      DrawTo(s, ReadPoint(s));
      return true;
    case FixedOp:
      if (!HasBytes(s, 1)) return CutShort(s, start);
      ReadByte(s);
      return true;
    case SizeOp:
      if (!HasBytes(s, SizeBytes)) return CutShort(s, start);
      s.CharWidth = ReadWord(s);
      s.CharHeight = ReadWord(s);
      return true;
    case TextOp:
      FlushPath(s);
      return ReadText(s, start);
    case PolygonOp:
    case OtherPolygonOp:
      FlushPath(s);
      return ReadPolygon(s, start);
    case EndOp:
      FlushPath(s);
      CheckPadding(s);
      return false;
    default:
      s.Problem = "unknown record byte " + Hex(op, 2) + " at offset " + OffsetText(start);
      return false;
  }
}

constexpr std::size_t PicSignatureBytes = 2;

bool ReadHeader(PicState& s) {
  for (std::size_t i = 0; i < PicHeader.size(); ++i) {
    if (!HasBytes(s, 1)) {
      s.Problem = "not a PIC file: it ends at offset " + OffsetText(i) + " inside the header";
      return false;
    }
    uint8_t b = ReadByte(s);
    // Only the opening bytes mark a PIC file; the rest of the header may differ between
    // the programs that wrote them, and nothing drawn depends on it.
    if (i < PicSignatureBytes && b != PicHeader[i]) {
      s.Problem = "not a PIC file: the header holds " + Hex(b, 2) + " at offset " +
                  OffsetText(i) + " where " + Hex(PicHeader[i], 2) + " belongs";
      return false;
    }
  }
  return true;
}

std::string SvgDocument(const std::string& body) {
  const std::string w = std::to_string(PicPageWidth);
  const std::string h = std::to_string(PicPageHeight);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(DisplayWidth) +
         "\" height=\"" + std::to_string(DisplayHeight) + "\" viewBox=\"0 0 " + w + " " + h +
         "\">\n"
         "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n"
         "<g stroke-width=\"" + std::to_string(StrokeWidth) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"monospace\" "
         "xml:space=\"preserve\">\n" +
         body + "</g>\n</svg>\n";
}

}  // namespace

std::string PicColourToSvg(int colour) {
  if (colour < 0 || colour >= static_cast<int>(Palette.size())) return Palette[0];
  return Palette[static_cast<std::size_t>(colour)];
}

PicRenderResult RenderPicToSvg(const std::vector<uint8_t>& pic) {
  PicState s;
  s.Bytes = &pic;
  if (ReadHeader(s)) {
    while (ReadRecord(s)) {
    }
  }
  FlushPath(s);
  PicRenderResult result;
  result.Svg = SvgDocument(s.Body);
  result.Problem = s.Problem;
  return result;
}

std::string SvgPathFor(const std::string& picPath) {
  std::size_t slash = picPath.find_last_of('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = picPath.find_last_of('.');
  // A dot that begins the name (a hidden file) is no extension.
  if (dot == std::string::npos || dot <= nameStart) return picPath + ".svg";
  return picPath.substr(0, dot) + ".svg";
}
