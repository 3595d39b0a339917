// Bar and stacked-bar graphs: the bar width, the place of each bar and its fill.
#include "render/bars.h"

#include "gfx/device.h"
#include "render/scales.h"
#include "render/series.h"
#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/graph_def.h"
#include "worksheet/graph_reading.h"

BarsState Bars;

namespace {

constexpr int16_t BarWidthLowBits = 7;
constexpr int16_t BarWidthBit = 8;

}  // namespace

void ResetBars() { Bars = BarsState{}; }

uint8_t SeriesPattern(int k) {
  return Device.DrawDevice == PicDevice ? SeriesFillPattern(k) : ScreenSeriesFillPattern(k);
}

int16_t BarWidthFromRounded(int16_t w) {
  return static_cast<int16_t>((w & ~BarWidthLowBits) | BarWidthBit);
}

void PrepareBars() {
  if (Scales.IsStacked) Series.SeriesCount = 1;
  double categories = Scales.XMax - Scales.XMin + 1;
  double q = 0;
  if (categories != 0) q = NearestReal48(Scales.PlotWidth / categories / (Series.SeriesCount + 1));
  Bars.BarWidth = BarWidthFromRounded(SafeRound(q));
}

void DrawBar(int k, int i, int16_t px, int16_t py, int16_t zeroY) {
  int16_t base = zeroY;
  int16_t top = py;
  if (Scales.IsStacked && i >= 1 && i < PointStorePositions) {
    int16_t offset = Series.PointStore[i];
    base = static_cast<int16_t>(offset + zeroY);
    int16_t h = static_cast<int16_t>(py - zeroY);
    top = static_cast<int16_t>(offset + py);
    Series.PointStore[i] = static_cast<int16_t>(offset + h);
  }
  int16_t left = static_cast<int16_t>(px + (Series.SeriesCount * Bars.BarWidth) / 2 +
                                      (Scales.BarSlot - 1) * Bars.BarWidth);
  FillSeriesBox(k, left, base, static_cast<int16_t>(left + Bars.BarWidth), top);
}

void FillSeriesBox(int k, int16_t left, int16_t base, int16_t right, int16_t top) {
  Device.PolyX[0] = left;
  Device.PolyY[0] = base;
  Device.PolyX[1] = left;
  Device.PolyY[1] = top;
  Device.PolyX[2] = right;
  Device.PolyY[2] = top;
  Device.PolyX[3] = right;
  Device.PolyY[3] = base;
  Device.PatternCode = SeriesPattern(k);
  FillPolygon(4, SeriesPattern(k));
}
