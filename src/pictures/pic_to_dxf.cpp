// PIC pictures written as DXF drawings (R2000, millimetres, y up), from the operations the
// PIC reader gives: layers TEXT and COLOUR_n, polylines, solid hatches and texts.
#include "pictures/pic_to_dxf.h"

#include <cerrno>

#include <dl_attributes.h>
#include <dl_dxf.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <set>

#include "pictures/pic_page.h"
#include "pictures/pic_reader.h"
#include "pictures/pic_text_layout.h"
#include "util/cp437.h"
#include "util/unfinished_files.h"

namespace {

const char* const TextLayer = "TEXT";
const char* const ColourLayerPrefix = "COLOUR_";
const char* const MonospaceStyle = "MONOSPACE";
// The font of the monospace style; programs without it put a font of their own in its place.
const char* const MonospaceFont = "DejaVuSansMono.ttf";
// That font's advance per unit of cap height (1233 / 1493 font units): a DXF text's height
// is its cap height, and the width factor stretches this advance to the PIC cell's.
constexpr double MonospaceAdvancePerCapHeight = 1233.0 / 1493.0;

// The colour index nearest to each colour of the SVG palette (by RGB distance in the
// standard ACI table), but colour 0: black is index 7, the colour CAD programs draw black on
// paper and white on a dark screen, where an index of pure black would vanish.
constexpr std::array<int, 16> AciOfPicColour = {7,   172, 92, 132, 12, 212, 32, 253,
                                                251, 171, 91, 131, 11, 211, 51, 7};
constexpr int AciWhiteOnScreen = 7;
constexpr int AciByLayer = 256;
constexpr int LineWeightByLayer = -1;
// Layer lines 0.4 mm wide, as the SVG's strokes of 4 page units.
constexpr int LayerLineWeight = 40;

// Text justification group values (72 and 73).
constexpr int JustifyLeft = 0;
constexpr int JustifyCentre = 1;
constexpr int JustifyRight = 2;
constexpr int JustifyBaseline = 0;

constexpr int ClosedPolylineFlag = 1;

// The handles dxflib gives the model and paper space blocks; their records carry the same.
constexpr int BlockRecordTableHandle = 0x1;
constexpr int ModelSpaceRecordHandle = 0x1F;
constexpr int PaperSpaceRecordHandle = 0x1B;
constexpr int RootDictionaryHandle = 0xC;
constexpr int GroupDictionaryHandle = 0xD;

double Mm(double picUnits) { return picUnits * DxfMillimetresPerPicUnit; }

DL_Attributes OnLayer(const std::string& layer, int colour) {
  return DL_Attributes(layer, colour, LineWeightByLayer, "BYLAYER", 1.0);
}

// Code page 437 text as a DXF string: ASCII as it stands, "%%" kept from reading as a
// control code, everything else as a \U+XXXX escape.
std::string DxfTextString(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(bytes[i]));
    if (ch == U'%' && i + 1 < bytes.size() && bytes[i + 1] == '%') {
      out += "%%%";
    } else if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
    } else {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(ch));
      out += escape;
    }
  }
  return out;
}

// The PIC colours that draw anything but text, each of which gets its layer.
std::set<int> ColoursDrawn(const PicDrawing& drawing) {
  std::set<int> colours;
  for (const PicOp& op : drawing.Ops) {
    if (op.Kind != PicOpKind::Text) colours.insert(op.Colour);
  }
  return colours;
}

// The drawing's limits are the PIC page: the sheet a CAD program shows the drawing on.
void WriteHeaderSection(DL_Dxf& dxf, DL_WriterA& dw, const PicPage& page) {
  dxf.writeHeader(dw);
  dw.dxfString(9, "$INSUNITS");
  dw.dxfInt(70, 4);  // millimetres
  dw.dxfString(9, "$MEASUREMENT");
  dw.dxfInt(70, 1);  // metric
  dw.dxfString(9, "$LIMMIN");
  dw.dxfReal(10, 0.0);
  dw.dxfReal(20, 0.0);
  dw.dxfString(9, "$LIMMAX");
  dw.dxfReal(10, Mm(page.Width));
  dw.dxfReal(20, Mm(page.Height));
  dw.sectionEnd();
}

void WriteLayerTable(DL_Dxf& dxf, DL_WriterA& dw, const std::set<int>& colours) {
  dw.tableLayers(static_cast<int>(colours.size()) + 2);
  auto layer = [&](const std::string& name, int aci) {
    dxf.writeLayer(dw, DL_LayerData(name, 0),
                   DL_Attributes("", aci, LayerLineWeight, "CONTINUOUS", 1.0));
  };
  layer("0", AciWhiteOnScreen);
  layer(TextLayer, AciWhiteOnScreen);
  for (int colour : colours) layer(DxfColourLayer(colour), PicColourToAci(colour));
  dw.tableEnd();
}

// dxflib's own block record table names a third paper space and layouts that its objects
// section does not own properly; readers that audit a drawing report both. This table holds
// the two spaces alone, and the readers make the layouts.
void WriteBlockRecordTable(DL_WriterA& dw) {
  dw.dxfString(0, "TABLE");
  dw.dxfString(2, "BLOCK_RECORD");
  dw.dxfHex(5, BlockRecordTableHandle);
  dw.dxfString(100, "AcDbSymbolTable");
  dw.dxfInt(70, 2);
  for (auto [handle, name] : {std::pair{ModelSpaceRecordHandle, "*Model_Space"},
                              std::pair{PaperSpaceRecordHandle, "*Paper_Space"}}) {
    dw.dxfString(0, "BLOCK_RECORD");
    dw.dxfHex(5, handle);
    dw.dxfString(100, "AcDbSymbolTableRecord");
    dw.dxfString(100, "AcDbBlockTableRecord");
    dw.dxfString(2, name);
  }
  dw.tableEnd();
}

void WriteTablesSection(DL_Dxf& dxf, DL_WriterA& dw, const std::set<int>& colours) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(3);
  dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  dw.tableEnd();
  WriteLayerTable(dxf, dw, colours);
  dw.tableStyle(2);
  dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  dxf.writeStyle(dw, DL_StyleData(MonospaceStyle, 0, 0.0, 1.0, 0.0, 0, 2.5, MonospaceFont, ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dxf.writeDimStyle(dw, 2.5, 0.625, 0.625, 0.625, 2.5);
  WriteBlockRecordTable(dw);
  dw.sectionEnd();
}

void WriteBlocksSection(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionBlocks();
  for (const char* space : {"*Model_Space", "*Paper_Space"}) {
    dxf.writeBlock(dw, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, space);
  }
  dw.sectionEnd();
}

void WritePolyline(DL_Dxf& dxf, DL_WriterA& dw, const PicOp& op, int flags) {
  dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(op.Points.size()), 0, 0, flags),
                    OnLayer(DxfColourLayer(op.Colour), AciByLayer));
  for (const PicPoint& p : op.Points) dxf.writeVertex(dw, DL_VertexData(Mm(p.X), Mm(p.Y)));
  dxf.writePolylineEnd(dw);
}

// A solid hatch bounded by the polygon's edges, then its outline on top.
void WritePolygon(DL_Dxf& dxf, DL_WriterA& dw, const PicOp& op) {
  const std::vector<PicPoint>& p = op.Points;
  if (p.size() >= 3) {
    DL_Attributes attributes = OnLayer(DxfColourLayer(op.Colour), AciByLayer);
    DL_HatchData hatch(1, true, 1.0, 0.0, "SOLID");
    DL_HatchLoopData loop(static_cast<int>(p.size()));
    dxf.writeHatch1(dw, hatch, attributes);
    dxf.writeHatchLoop1(dw, loop);
    for (std::size_t i = 0; i < p.size(); ++i) {
      const PicPoint& a = p[i];
      const PicPoint& b = p[(i + 1) % p.size()];
      dxf.writeHatchEdge(dw, DL_HatchEdgeData(Mm(a.X), Mm(a.Y), Mm(b.X), Mm(b.Y)));
    }
    dxf.writeHatchLoop2(dw, loop);
    dxf.writeHatch2(dw, hatch, attributes);
  }
  if (p.size() >= 2) WritePolyline(dxf, dw, op, ClosedPolylineFlag);
}

int HorizontalJustification(double along) {
  if (along <= 0.0) return JustifyLeft;
  return along >= 1.0 ? JustifyRight : JustifyCentre;
}

// A text on the baseline the SVG gives it, justified along it as the anchor says (left,
// centre or right of the anchor point), so a CAD font of another width still starts, centres
// or ends where the PIC text does. Its cap height is that of the SVG's font.
void WriteText(DL_Dxf& dxf, DL_WriterA& dw, const PicOp& op) {
  PicTextLayout t;
  if (!LayOutPicText(op.Text, t)) return;
  double height = PicFontCapHeightPerSize * t.FontSize;
  double widthFactor = t.Advance / (height * MonospaceAdvancePerCapHeight);
  double x = Mm(t.AlignX);
  double y = Mm(t.AlignY);
  DL_TextData text(x, y, 0.0, x, y, 0.0, Mm(height), widthFactor, 0,
                   HorizontalJustification(t.Along), JustifyBaseline, DxfTextString(op.Text.Bytes),
                   MonospaceStyle, t.Degrees * std::numbers::pi / 180.0);
  dxf.writeText(dw, text, OnLayer(TextLayer, PicColourToAci(op.Colour)));
}

void WriteEntitiesSection(DL_Dxf& dxf, DL_WriterA& dw, const PicDrawing& drawing) {
  dw.sectionEntities();
  for (const PicOp& op : drawing.Ops) {
    switch (op.Kind) {
      case PicOpKind::Polyline: WritePolyline(dxf, dw, op, 0); break;
      case PicOpKind::Polygon: WritePolygon(dxf, dw, op); break;
      case PicOpKind::Text: WriteText(dxf, dw, op); break;
    }
  }
  dw.sectionEnd();
}

// The root dictionary and its group dictionary, each naming its owner: dxflib's objects
// leave the owners out, which auditing readers report and mend.
void WriteObjectsSection(DL_WriterA& dw) {
  dw.sectionObjects();
  dw.dxfString(0, "DICTIONARY");
  dw.dxfHex(5, RootDictionaryHandle);
  dw.dxfHex(330, 0);
  dw.dxfString(100, "AcDbDictionary");
  dw.dxfInt(281, 1);
  dw.dxfString(3, "ACAD_GROUP");
  dw.dxfHex(350, GroupDictionaryHandle);
  dw.dxfString(0, "DICTIONARY");
  dw.dxfHex(5, GroupDictionaryHandle);
  dw.dxfHex(330, RootDictionaryHandle);
  dw.dxfString(100, "AcDbDictionary");
  dw.dxfInt(281, 1);
  dw.sectionEnd();
}

// dxflib does not say whether its writes reached the file; a whole file ends with EOF.
bool EndsWithEof(const std::string& path) {
  const std::string end = "EOF\n";
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::streamoff size = in.tellg();
  if (!in || size < static_cast<std::streamoff>(end.size())) return false;
  in.seekg(size - static_cast<std::streamoff>(end.size()));
  std::string tail(end.size(), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return in && tail == end;
}

}  // namespace

int PicColourToAci(int colour) {
  if (colour < 0 || colour >= static_cast<int>(AciOfPicColour.size())) return AciOfPicColour[0];
  return AciOfPicColour[static_cast<std::size_t>(colour)];
}

std::string DxfColourLayer(int colour) { return ColourLayerPrefix + std::to_string(colour); }

PicConversion WritePicAsDxf(const std::vector<uint8_t>& pic, const std::string& dxfPath) {
  PicDrawing drawing = ReadPic(pic);
  PicConversion result;
  result.Problem = drawing.Problem;
  DL_Dxf dxf;
  errno = 0;
  KeepUnfinishedFile(dxfPath);
  std::unique_ptr<DL_WriterA> dw(dxf.out(dxfPath.c_str(), DL_Codes::AC1015));
  if (!dw) {
    result.Error = LastSystemError();
    ForgetUnfinishedFile(dxfPath);
    return result;
  }
  WriteHeaderSection(dxf, *dw, PicPageOf(drawing));
  WriteTablesSection(dxf, *dw, ColoursDrawn(drawing));
  WriteBlocksSection(dxf, *dw);
  WriteEntitiesSection(dxf, *dw, drawing);
  WriteObjectsSection(*dw);
  dw->dxfEOF();
  dw->close();
  ForgetUnfinishedFile(dxfPath);
  result.Written = EndsWithEof(dxfPath);
  if (!result.Written) result.Error = LastSystemError();
  return result;
}
