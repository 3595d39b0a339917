// How the program draws a graph's series: their colours, fill patterns and markers.
#include "workbook/chart_style.h"

#include <array>

#include "gfx/device.h"
#include "pc/adapter_picture.h"
#include "worksheet/graph_def.h"

namespace {

constexpr uint8_t ColourFlagBits = 0x3F;
constexpr int SeriesKinds = GraphSeriesCount;
constexpr uint8_t FirstHatchPattern = 0x86;
constexpr int LastSeries = GraphSeriesCount;
constexpr int TitleDrawColour = 3;
constexpr int AxisDrawColour = 5;

// The program's screen colours index the 16 colours of the EGA palette.
uint32_t DrawColour(int colour) { return pc::EgaColours[ColourMap[colour] & 0x0F]; }

int SliceKind(int position) { return ((position % SeriesKinds) + SeriesKinds) % SeriesKinds; }

}  // namespace

bool DrawsInColour(uint8_t scaleFlags) { return (scaleFlags & ColourFlagBits) != 0; }

uint32_t SeriesColour(int k) { return DrawColour(k); }

uint32_t SliceColour(int position) { return DrawColour(SliceKind(position) + 1); }

uint32_t TitleColour() { return DrawColour(TitleDrawColour); }

uint32_t AxisColour() { return DrawColour(AxisDrawColour); }

// On the screen series F takes the solid block, as the bar graph draws it.
uint8_t SeriesFillPattern(int k) {
  if (k == LastSeries) return SolidBlockPattern;
  return static_cast<uint8_t>(FirstHatchPattern + k);
}

uint8_t SlicePattern(int position) {
  return static_cast<uint8_t>(FirstHatchPattern + SliceKind(position));
}

MarkerShape SeriesMarker(int k) {
  switch (k) {
    case 1: return MarkerShape::Cross;
    case 2: return MarkerShape::Square;
    case 3: return MarkerShape::Diamond;
    case 4: return MarkerShape::Plus;
    case 5: return MarkerShape::TriangleDown;
    default: return MarkerShape::TriangleUp;
  }
}
