// Bar and stacked-bar graphs: the bar width, the place of each bar and its fill.
#include "render/bars.h"

#include "gfx/device.h"
#include "render/scales.h"
#include "render/series.h"
#include "util/real48.h"
#include "util/text_helpers.h"

int16_t BarWidth = 0;

namespace {

constexpr uint8_t FirstSeriesPattern = 0x86;  // series k uses pattern 0x86 + k
constexpr int LastSeries = 6;
// Entry 0x8C of the pattern table is the scratch glyph of vertical text; on the screen
// series F takes the block pattern instead, so its bars never show a stray letter.
constexpr uint8_t ScreenPatternOfF = 0x85;
constexpr int16_t BarWidthLowBits = 7;
constexpr int16_t BarWidthBit = 8;

}  // namespace

void ResetBars() { BarWidth = 0; }

uint8_t SeriesPattern(int k) {
  if (k == LastSeries && DrawDevice != PicDevice) return ScreenPatternOfF;
  return static_cast<uint8_t>(FirstSeriesPattern + k);
}

int16_t BarWidthFromRounded(int16_t w) {
  return static_cast<int16_t>((w & ~BarWidthLowBits) | BarWidthBit);
}

void PrepareBars() {
  if (IsStacked) SeriesCount = 1;
  double categories = XMax - XMin + 1;
  double q = 0;
  if (categories != 0) q = NearestReal48(PlotWidth / categories / (SeriesCount + 1));
  BarWidth = BarWidthFromRounded(SafeRound(q));
}

void DrawBar(int k, int i, int16_t px, int16_t py, int16_t zeroY) {
  int16_t base = zeroY;
  int16_t top = py;
  if (IsStacked && i >= 1 && i < PointStorePositions) {
    int16_t offset = PointStore[i];
    base = static_cast<int16_t>(offset + zeroY);
    int16_t h = static_cast<int16_t>(py - zeroY);
    top = static_cast<int16_t>(offset + py);
    PointStore[i] = static_cast<int16_t>(offset + h);
  }
  int16_t left = static_cast<int16_t>(px + (SeriesCount * BarWidth) / 2 + (BarSlot - 1) * BarWidth);
  FillSeriesBox(k, left, base, static_cast<int16_t>(left + BarWidth), top);
}

void FillSeriesBox(int k, int16_t left, int16_t base, int16_t right, int16_t top) {
  PolyX[0] = left;
  PolyY[0] = base;
  PolyX[1] = left;
  PolyY[1] = top;
  PolyX[2] = right;
  PolyY[2] = top;
  PolyX[3] = right;
  PolyY[3] = base;
  PatternCode = SeriesPattern(k);
  FillPolygon(4, SeriesPattern(k));
}
