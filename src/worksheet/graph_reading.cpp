// What the bytes and bits of a graph definition mean, read once for pictures and charts.
#include "worksheet/graph_reading.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint8_t XLogBit = 0x80;
constexpr uint8_t YLogBit = 0x40;
constexpr uint8_t ColourFlagBits = 0x3F;

constexpr uint8_t FormatCodeBits = 0x7F;  // bit 7 is the cell protection bit
constexpr uint8_t GeneralFormat = 0x71;
constexpr uint8_t FixedTwoDecimals = 0x82;

constexpr uint8_t HorizontalGridBit = 0x01;
constexpr uint8_t VerticalGridBit = 0x02;

constexpr uint8_t ConnectBit = 0x01;
constexpr uint8_t MarkerBit = 0x02;
constexpr uint8_t DropLineBit = 0x04;

constexpr int DataLabelAlignments = 113;  // six bytes, series A..F
constexpr int FirstDataLabelSlot = 1 + GraphSeriesCount;

constexpr uint8_t FirstSeriesPattern = 0x86;  // series k: 0x86 + k; slice kind s: 0x86 + s
constexpr int SliceKinds = GraphSeriesCount;

}  // namespace

bool IsNumericXType(uint8_t type) { return type == NumericLineType; }

bool IsPieType(uint8_t type) { return type == PieType; }

bool IsBarType(uint8_t type) { return type == BarType || IsStackedType(type); }

bool IsStackedType(uint8_t type) { return type == StackType || type == AltStackType; }

bool HasCategoryAxisType(uint8_t type) { return IsBarType(type) || type == CategoryLineType; }

uint8_t GraphTypeOf(const GraphDef& g) { return GraphByte(g, graph_offset::GraphType); }

bool IsSeriesDefined(const GraphDef& g, int k) {
  if (k < 1 || k > GraphSeriesCount) return false;
  return IsRangeDefined(SeriesRange(g, k));
}

int DefinedSeriesCount(const GraphDef& g) {
  int count = 0;
  for (int k = 1; k <= GraphSeriesCount; ++k) {
    if (IsSeriesDefined(g, k)) ++count;
  }
  return count;
}

bool DefinesAnyRange(const GraphDef& g) {
  return std::any_of(std::begin(g.Ranges), std::end(g.Ranges), IsRangeDefined);
}

const RangeRef& DataLabelRange(const GraphDef& g, int k) {
  return g.Ranges[FirstDataLabelSlot + std::clamp(k, 1, GraphSeriesCount) - 1];
}

LogAxes LogAxesOf(uint8_t scaleFlags) {
  bool clean = (scaleFlags & ColourFlagBits) == 0;
  return LogAxes{clean && (scaleFlags & XLogBit) != 0, clean && (scaleFlags & YLogBit) != 0};
}

bool DrawsInColour(uint8_t scaleFlags) { return (scaleFlags & ColourFlagBits) != 0; }

uint8_t DrawnNumberFormat(uint8_t code) {
  return (code & FormatCodeBits) == GeneralFormat ? FixedTwoDecimals : code;
}

bool HasHorizontalGrid(const GraphDef& g) {
  return (GraphByte(g, graph_offset::GridLines) & HorizontalGridBit) != 0;
}

bool HasVerticalGrid(const GraphDef& g) {
  return (GraphByte(g, graph_offset::GridLines) & VerticalGridBit) != 0;
}

bool ConnectsPoints(uint8_t lineFormat) { return (lineFormat & ConnectBit) != 0; }

bool MarksPoints(uint8_t lineFormat) { return (lineFormat & MarkerBit) != 0; }

bool DropsLines(uint8_t lineFormat) { return (lineFormat & DropLineBit) != 0; }

LabelAlignment DataLabelAlignment(const GraphDef& g, int k) {
  uint8_t byte = GraphByte(g, DataLabelAlignments + std::clamp(k, 1, GraphSeriesCount) - 1);
  if (byte >= static_cast<uint8_t>(LabelAlignment::Other)) return LabelAlignment::Other;
  return static_cast<LabelAlignment>(byte);
}

uint8_t SeriesFillPattern(int k) { return static_cast<uint8_t>(FirstSeriesPattern + k); }

uint8_t ScreenSeriesFillPattern(int k) {
  if (k == GraphSeriesCount) return SolidBlockPattern;
  return SeriesFillPattern(k);
}

int SliceKind(int position) { return ((position % SliceKinds) + SliceKinds) % SliceKinds; }

uint8_t SlicePattern(int position) {
  return static_cast<uint8_t>(FirstSeriesPattern + SliceKind(position));
}
