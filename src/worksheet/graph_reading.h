// What the bytes and bits of a graph definition mean: read here once, for the renderer that
// draws the graph and the workbook that charts it, so a picture and a chart never disagree.
#pragma once

#include <cstdint>

#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"

// The family of a graph type code.
bool IsNumericXType(uint8_t type);  // 0: points at their X values
bool IsPieType(uint8_t type);
bool IsBarType(uint8_t type);  // 1, 3 and 5
bool IsStackedType(uint8_t type);
bool HasCategoryAxisType(uint8_t type);  // bars and the line over categories
uint8_t GraphTypeOf(const GraphDef& g);

// The ranges that are defined, and the series counted as the drawing driver counts them.
bool IsSeriesDefined(const GraphDef& g, int k);  // series 1 (A) .. 6 (F)
int DefinedSeriesCount(const GraphDef& g);
bool DefinesAnyRange(const GraphDef& g);
// The data-label range of series k (1..6), kept beside the series ranges.
const RangeRef& DataLabelRange(const GraphDef& g, int k);
constexpr int PieSeries = 1;  // the slices; the series after it move slices out

// The scale-flags byte: bit 7 a logarithmic X axis, bit 6 a logarithmic Y axis. Other
// spreadsheets keep their colour flag (bits 0-5, 0FFh) in this byte, so the log bits count
// only while bits 0-5 are clear; a set bit among them draws the graph in colour.
struct LogAxes {
  bool X = false;
  bool Y = false;
};
LogAxes LogAxesOf(uint8_t scaleFlags);
bool DrawsInColour(uint8_t scaleFlags);

// The format code a graph's numbers are drawn in: the general format, which would give
// labels of every width, becomes fixed with 2 decimals.
uint8_t DrawnNumberFormat(uint8_t code);

// The grid-lines byte.
bool HasHorizontalGrid(const GraphDef& g);  // dotted lines at the Y ticks
bool HasVerticalGrid(const GraphDef& g);    // dotted lines at the X ticks

// A series' line-format byte: connecting lines, markers, drop lines.
bool ConnectsPoints(uint8_t lineFormat);
bool MarksPoints(uint8_t lineFormat);
bool DropsLines(uint8_t lineFormat);
// Series k draws marker kind k (1 cross .. 6 the upward triangle).
inline int SeriesMarkerKind(int k) { return k; }

// Where series k's data labels stand: its byte among the six at 113-118.
enum class LabelAlignment : uint8_t { Centre, Right, Below, Left, Above, Other };
LabelAlignment DataLabelAlignment(const GraphDef& g, int k);

// Fill patterns by pattern-table code: the bars of series k and the legend key beside them,
// and the pie slice at position i of the X range (the sixth hatch again from position 6).
constexpr uint8_t SolidBlockPattern = 0x85;
uint8_t SeriesFillPattern(int k);
// On the screen the code of series F is the scratch glyph of vertical text, which would
// show a stray letter: its bars take the solid block there.
uint8_t ScreenSeriesFillPattern(int k);
uint8_t SlicePattern(int position);
int SliceKind(int position);  // 0..5: the colour and hatch a slice position takes
