// Pie graph: one slice per valid point of series A, moved out by the offsets of the others.
#include "render/pie.h"

#include <cmath>
#include <string>

#include "gfx/device.h"
#include "render/scales.h"
#include "render/series.h"
#include "render/titles.h"
#include "util/number_format.h"
#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/graph_def.h"
#include "worksheet/graph_reading.h"

const double TwoPi = NearestReal48(6.28318531);
PieState Pie;

namespace {

constexpr int16_t RadiusMargin = 50;
constexpr int16_t LabelGap = 10;  // between the rim and a slice's label
constexpr int16_t PulledOut = 1;  // offset value meaning "a quarter radius out"
constexpr int16_t TextStep = 8;
constexpr uint8_t ShareWidth = 7;

bool IsStoredSlice(int i) { return i >= 1 && i < PointStorePositions; }

void DrawSlice(int i, double y, const CellRec* xCell) {
  Device.PatternCode = SlicePattern(i);
  SetDrawColor(SliceKind(i) + 1);
  double start = Pie.SliceEnd;
  double f = NearestReal48(y / Scales.PieTotal);
  Pie.SliceEnd = NearestReal48(f * TwoPi + start);
  double mid = NearestReal48((start + Pie.SliceEnd) / 2);
  Device.SectorRadius = static_cast<int16_t>(Scales.PlotWidth / 3 - RadiusMargin);
  std::string text = CellText(xCell);
  int16_t e = IsStoredSlice(i) ? Series.PointStore[i] : 0;
  if (e == PulledOut) e = static_cast<int16_t>(Device.SectorRadius / 4);
  int16_t reach = static_cast<int16_t>(Device.SectorRadius + e + LabelGap);
  int16_t lx = SafeRound(Scales.PlotCentreX + std::cos(mid) * reach);
  int16_t ly = SafeRound(Scales.PlotCentreY + std::sin(mid) * reach / Device.AspectRatio);
  int16_t ox = SafeRound(std::cos(mid) * e);
  int16_t oy = SafeRound(std::sin(mid) * e / Device.AspectRatio);
  DrawSector(static_cast<int16_t>(Scales.PlotCentreX + ox),
             static_cast<int16_t>(Scales.PlotCentreY + oy), start, Pie.SliceEnd);
  text = CutText(text + " " +
                 FormatValue(f, ShareWidth, GraphByte(CurrentGraph, graph_offset::YFormat)));
  if (lx < Scales.PlotCentreX)
    lx = static_cast<int16_t>(lx - static_cast<int>(text.size()) * CharWidth);
  DrawTextH(text, lx, ly, TextStep);
}

}  // namespace

void ResetPie() { Pie = PieState{}; }

void StartPie() { Pie.SliceEnd = 0; }

void DrawPiePoint(int k, int i, double y, const CellRec* xCell) {
  if (k != PieSeries) {
    if (IsStoredSlice(i)) Series.PointStore[i] = SafeRound(y);
    return;
  }
  // Without a total no point has a share, so a pie over values summing to 0 has no slices.
  if (Scales.PieTotal == 0) return;
  DrawSlice(i, y, xCell);
}
