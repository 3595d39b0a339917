// How the screen shows a graph's series: their colours and the shapes of their markers.
#include "workbook/chart_style.h"

#include "gfx/device.h"
#include "pc/adapter_picture.h"
#include "worksheet/graph_reading.h"

namespace {

constexpr int TitleDrawColour = 3;
constexpr int AxisDrawColour = 5;

// The program's screen colours index the 16 colours of the EGA palette.
uint32_t DrawColour(int colour) { return pc::EgaColours[ColourMap[colour] & 0x0F]; }

}  // namespace

uint32_t SeriesColour(int k) { return DrawColour(k); }

uint32_t SliceColour(int position) { return DrawColour(SliceKind(position) + 1); }

uint32_t TitleColour() { return DrawColour(TitleDrawColour); }

uint32_t AxisColour() { return DrawColour(AxisDrawColour); }

// The shapes the device draws for marker kinds 1 to 6.
MarkerShape SeriesMarker(int k) {
  switch (SeriesMarkerKind(k)) {
    case 1: return MarkerShape::Cross;
    case 2: return MarkerShape::Square;
    case 3: return MarkerShape::Diamond;
    case 4: return MarkerShape::Plus;
    case 5: return MarkerShape::TriangleDown;
    default: return MarkerShape::TriangleUp;
  }
}
