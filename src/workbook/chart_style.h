// How the program draws a graph's series: their colours, fill patterns and markers.
#pragma once

#include <cstdint>

// The spreadsheet's colour flag sets bits 0-5 of the scale-flags byte (0FFh); 0 and the
// program's log-scale bits alone (40h, 80h, C0h) mean black and white.
bool DrawsInColour(uint8_t scaleFlags);

// 0xRRGGBB of what the screen shows.
uint32_t SeriesColour(int k);        // series 1 (A) .. 6 (F)
uint32_t SliceColour(int position);  // pie slice at position 1, 2 ... of the X range
constexpr uint32_t ScreenBackground = 0x000000;
uint32_t TitleColour();
uint32_t AxisColour();

// Fill patterns, by the program's pattern codes: 0x85 the solid block, 0x86..0x8B hatches.
constexpr uint8_t SolidBlockPattern = 0x85;
uint8_t SeriesFillPattern(int k);  // the bars of series k as the screen fills them
uint8_t SlicePattern(int position);

enum class MarkerShape { Cross, Square, Diamond, Plus, TriangleDown, TriangleUp };
MarkerShape SeriesMarker(int k);
