// PIC pictures drawn as SVG, from the operations the PIC reader gives.
#include "pictures/pic_to_svg.h"

#include <cmath>
#include <cstdio>

#include "pc/adapter_picture.h"
#include "pictures/markup_text.h"
#include "pictures/pic_files.h"
#include "pictures/pic_page.h"
#include "pictures/pic_text_layout.h"
#include "util/cp437.h"

namespace {

// How the picture is drawn: shown at half its page units.
constexpr double DisplayPerPageUnit = 0.5;
constexpr int StrokeWidth = 4;
constexpr const char* FillOpacity = "0.45";

// Monospace fonts whose advance is 0.6 of their size, in the order a client should try them.
constexpr const char* FontFamily =
    "'DejaVu Sans Mono', 'Liberation Mono', 'Courier New', monospace";

// A coordinate as SVG text: whole numbers plainly, others with two decimals.
std::string Num(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e9) return std::to_string(static_cast<long long>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// SVG's y counts down from the top of the page.
struct SvgFrame {
  int PageHeight = PicPageHeight;
  double Y(double pageY) const { return PageHeight - pageY; }
};

std::string PointList(const std::vector<PicPoint>& points, const SvgFrame& frame) {
  std::string list;
  for (const PicPoint& p : points) {
    if (!list.empty()) list += ' ';
    list += Num(p.X) + "," + Num(frame.Y(p.Y));
  }
  return list;
}

// One segment as a line, more as a polyline.
std::string PolylineElement(const PicOp& op, const SvgFrame& frame) {
  const std::vector<PicPoint>& p = op.Points;
  if (p.size() == 2) {
    return "<line x1=\"" + Num(p[0].X) + "\" y1=\"" + Num(frame.Y(p[0].Y)) + "\" x2=\"" +
           Num(p[1].X) + "\" y2=\"" + Num(frame.Y(p[1].Y)) + "\" stroke=\"" +
           PicColourToSvg(op.Colour) + "\"/>\n";
  }
  return "<polyline points=\"" + PointList(p, frame) + "\" fill=\"none\" stroke=\"" +
         PicColourToSvg(op.Colour) + "\"/>\n";
}

std::string PolygonElement(const PicOp& op, const SvgFrame& frame) {
  std::string colour = PicColourToSvg(op.Colour);
  return "<polygon points=\"" + PointList(op.Points, frame) + "\" fill=\"" + colour +
         "\" fill-opacity=\"" + FillOpacity + "\" stroke=\"" + colour + "\"/>\n";
}

// SVG turns clockwise; the PIC's quarter turns are counter-clockwise.
std::string SvgRotation(int degrees) {
  switch (degrees) {
    case 90: return "-90";
    case 180: return "180";
    case 270: return "90";
    default: return "";
  }
}

// The font size makes the font's own advance the PIC cell's advance: then a text is as wide
// in every client, whether it honours textLength or not.
std::string TextElement(const PicOp& op, const SvgFrame& frame) {
  PicTextLayout t;
  if (!LayOutPicText(op.Text, t)) return "";
  std::string x = Num(t.BaselineX);
  std::string y = Num(frame.Y(t.BaselineY));
  // Blanks are kept on the text itself: browsers collapse them despite the group's
  // xml:space, and textLength then spreads the remaining characters apart.
  std::string e = "<text xml:space=\"preserve\" x=\"" + x + "\" y=\"" + y + "\" font-size=\"" +
                  Num(t.FontSize) + "\" textLength=\"" + Num(t.Length) +
                  "\" lengthAdjust=\"spacing\" fill=\"" + PicColourToSvg(op.Colour) + "\"";
  std::string rotation = SvgRotation(t.Degrees);
  if (!rotation.empty()) e += " transform=\"rotate(" + rotation + " " + x + " " + y + ")\"";
  return e + ">" + MarkupEscaped(Cp437ToUtf8(op.Text.Bytes)) + "</text>\n";
}

std::string Element(const PicOp& op, const SvgFrame& frame) {
  switch (op.Kind) {
    case PicOpKind::Polyline: return PolylineElement(op, frame);
    case PicOpKind::Polygon: return PolygonElement(op, frame);
    case PicOpKind::Text: return TextElement(op, frame);
  }
  return "";
}

std::string SvgDocument(const PicPage& page, const std::string& body) {
  const std::string w = std::to_string(page.Width);
  const std::string h = std::to_string(page.Height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Num(page.Width * DisplayPerPageUnit) + "\" height=\"" +
         Num(page.Height * DisplayPerPageUnit) + "\" viewBox=\"0 0 " + w + " " + h +
         "\">\n"
         "<rect x=\"0\" y=\"0\" width=\"" +
         w + "\" height=\"" + h +
         "\" fill=\"#FFFFFF\"/>\n"
         "<g stroke-width=\"" +
         std::to_string(StrokeWidth) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"" + FontFamily +
         "\" xml:space=\"preserve\">\n" + body + "</g>\n</svg>\n";
}

}  // namespace

std::string PicColourToSvg(int colour) {
  const bool known = colour >= 0 && colour < static_cast<int>(pc::EgaColours.size());
  char text[8];
  std::snprintf(text, sizeof text, "#%06X",
                pc::EgaColours[known ? static_cast<std::size_t>(colour) : 0]);
  return text;
}

PicRenderResult RenderPicToSvg(const std::vector<uint8_t>& pic) {
  PicDrawing drawing = ReadPic(pic);
  PicPage page = PicPageOf(drawing);
  SvgFrame frame{page.Height};
  std::string body;
  for (const PicOp& op : drawing.Ops) body += Element(op, frame);
  PicRenderResult result;
  result.Svg = SvgDocument(page, body);
  result.Problem = drawing.Problem;
  return result;
}

std::string SvgPathFor(const std::string& picPath) { return PicPathWithExtension(picPath, ".svg"); }

PicConversion WritePicAsSvg(const std::vector<uint8_t>& pic, const std::string& svgPath) {
  PicRenderResult svg = RenderPicToSvg(pic);
  PicConversion result;
  result.Written = WriteTextFile(svgPath, svg.Svg, result.Error);
  result.Problem = svg.Problem;
  return result;
}
