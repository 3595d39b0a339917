// The two drawing drivers of a graph (screen and PIC file) and the renderer's top step.
#include "render/draw_graph.h"

#include <cstdint>

#include "gfx/device.h"
#include "gfx/pic_writer.h"
#include "pc/bios.h"
#include "pc/speaker.h"
#include "render/scales.h"
#include "render/series.h"
#include "render/titles.h"
#include "state/io_error.h"
#include "tui/console.h"
#include "tui/message_box.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/graph_reading.h"

namespace {

constexpr int16_t ScreenCodeWithoutMode = 3;  // planar memory, no video mode set
constexpr uint8_t ColourTextMode = 3;
constexpr uint16_t TextModePauseMs = 200;
constexpr int GraphNameWidth = 12;

void ReplaceGeneralFormat(int offset) {
  uint8_t& format = GraphByte(CurrentGraph, offset);
  format = DrawnNumberFormat(format);
}

int16_t CountSeries() { return static_cast<int16_t>(DefinedSeriesCount(CurrentGraph)); }

}  // namespace

bool HasGraphRanges() { return IsRangeDefined(XRange(CurrentGraph)) && CountSeries() > 0; }

void DrawGraph() {
  SetLogAxes(GraphByte(CurrentGraph, graph_offset::ScaleFlags));
  ComputeScales();
  DrawTitlesAndLegends();
  DrawFrameAndAxes();
  DrawSeries();
}

void ViewGraph() {
  if (Device.DrawDevice == NoDevice) {
    ErrorBox("Invalid Monitor, Graphics disabled");
    return;
  }
  Device.PatternCode = SolidPattern;
  uint8_t keptX = GraphByte(CurrentGraph, graph_offset::XDivisions);
  uint8_t keptY = GraphByte(CurrentGraph, graph_offset::YDivisions);
  Series.SeriesCount = CountSeries();
  if (IsRangeDefined(XRange(CurrentGraph)) && Series.SeriesCount > 0) {
    SetDrawColor(2);
    ReplaceGeneralFormat(graph_offset::XFormat);
    ReplaceGeneralFormat(graph_offset::YFormat);
    EnterGraphics();
    SelectViewport(false);
    DrawGraph();
    if (Device.DrawDevice != ScreenCodeWithoutMode && Device.DrawDevice != PicDevice) {
      WaitForKey();
      pc::BiosSetVideoMode(ColourTextMode);
      pc::Delay(TextModePauseMs);
    }
  } else {
    ErrorBox("Define x-y ranges");
  }
  GraphByte(CurrentGraph, graph_offset::XDivisions) = keptX;
  GraphByte(CurrentGraph, graph_offset::YDivisions) = keptY;
}

void CreateGraphFile(const std::string& name) {
  int16_t keptDevice = Device.DrawDevice;
  Device.DrawDevice = PicDevice;
  if (HasGraphRanges()) {
    OpenPicFile(name);
    if (!IOError) ViewGraph();
    ClosePicFile();
  } else {
    // A refused graph makes no file, so an earlier file of its name stays as it was.
    ViewGraph();
    IOError = true;
  }
  Device.DrawDevice = keptDevice;
}

bool SelectGraphEntry(int entry) {
  if (entry == 0) return true;
  if (entry < 0 || entry > NamedGraphCount || NamedGraphTable[entry].Definition == nullptr)
    return false;
  CurrentGraph = *NamedGraphTable[entry].Definition;
  return true;
}

void CreateEntryGraphFile(int entry) {
  if (!SelectGraphEntry(entry)) return;
  std::string name = GraphEntryName(entry);
  UseNormalAttr();
  WriteAt("Creating> " + PadText(name, GraphNameWidth), 10, 4);
  CreateGraphFile(name);
}
