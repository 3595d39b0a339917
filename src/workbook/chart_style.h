// How the screen shows a graph's series: their colours and the shapes of their markers.
#pragma once

#include <cstdint>

// 0xRRGGBB of what the screen shows.
uint32_t SeriesColour(int k);        // series 1 (A) .. 6 (F)
uint32_t SliceColour(int position);  // pie slice at position 1, 2 ... of the X range
constexpr uint32_t ScreenBackground = 0x000000;
uint32_t TitleColour();
uint32_t AxisColour();

enum class MarkerShape { Cross, Square, Diamond, Plus, TriangleDown, TriangleUp };
MarkerShape SeriesMarker(int k);
