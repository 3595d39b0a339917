// A DXF file read back with dxflib's reader: its layers and the entities the PIC writer makes.
#include "support/dxf_capture.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

namespace {

constexpr double RadiansToDegrees = 180.0 / 3.14159265358979323846;

class Collector : public DL_CreationAdapter {
 public:
  explicit Collector(DxfCapture& capture) : capture_(capture) {}

  void addLayer(const DL_LayerData& data) override {
    capture_.Layers[data.name] = getAttributes().getColor();
  }
  void addPolyline(const DL_PolylineData& data) override {
    capture_.Polylines.push_back({getAttributes().getLayer(), data.flags, {}});
    inPolyline_ = true;
  }
  void addVertex(const DL_VertexData& data) override {
    if (inPolyline_) capture_.Polylines.back().Vertices.push_back({data.x, data.y});
  }
  void addHatch(const DL_HatchData& data) override {
    inPolyline_ = false;
    capture_.Hatches.push_back({getAttributes().getLayer(), data.solid, {}});
  }
  void addHatchEdge(const DL_HatchEdgeData& data) override {
    if (!capture_.Hatches.empty() && data.type == 1) {
      capture_.Hatches.back().EdgeStarts.push_back({data.x1, data.y1});
    }
  }
  void addText(const DL_TextData& data) override {
    inPolyline_ = false;
    DxfText t;
    t.Layer = getAttributes().getLayer();
    t.Colour = getAttributes().getColor();
    t.Text = data.text;
    t.Style = data.style;
    t.Alignment = {data.apx, data.apy};
    t.Height = data.height;
    t.WidthFactor = data.xScaleFactor;
    t.HorizontalJustification = data.hJustification;
    t.VerticalJustification = data.vJustification;
    t.Degrees = data.angle * RadiansToDegrees;
    capture_.Texts.push_back(t);
  }

 private:
  DxfCapture& capture_;
  bool inPolyline_ = false;
};

}  // namespace

DxfCapture ReadDxfFile(const std::string& path) {
  DxfCapture capture;
  Collector collector(capture);
  DL_Dxf dxf;
  capture.Read = dxf.in(path, &collector);
  return capture;
}
