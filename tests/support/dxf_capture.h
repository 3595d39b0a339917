// A DXF file read back with dxflib's reader: its layers and the entities the PIC writer makes.
#pragma once

#include <map>
#include <string>
#include <vector>

struct DxfPoint {
  double X = 0;
  double Y = 0;
};

struct DxfPolyline {
  std::string Layer;
  int Flags = 0;  // 1: closed
  std::vector<DxfPoint> Vertices;
};

struct DxfHatch {
  std::string Layer;
  bool Solid = false;
  std::vector<DxfPoint> EdgeStarts;  // the start of every line edge, in order
};

struct DxfText {
  std::string Layer;
  int Colour = 0;
  std::string Text;
  std::string Style;
  DxfPoint Alignment;  // the second alignment point (11/21)
  double Height = 0;
  double WidthFactor = 0;
  int HorizontalJustification = 0;
  int VerticalJustification = 0;
  double Degrees = 0;
};

struct DxfCapture {
  bool Read = false;                  // dxflib could open and read the file
  std::map<std::string, int> Layers;  // layer name -> its colour
  std::vector<DxfPolyline> Polylines;
  std::vector<DxfHatch> Hatches;
  std::vector<DxfText> Texts;
};

DxfCapture ReadDxfFile(const std::string& path);
