// Plot frame, scales and axes: the family of a graph, its value ranges, ticks and labels.
#include "render/scales.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "gfx/device.h"
#include "render/number_format.h"
#include "render/range_stats.h"
#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"

const double Ln10 = NearestReal48(2.302585093);
const double DecadeRounding = NearestReal48(0.00005);

bool IsNumericX = false;
bool IsPie = false;
bool HasCategoryAxis = false;
bool IsBarGraph = false;
bool IsStacked = false;
bool XLog = false;
bool YLog = false;
double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
double XSpan = 0, YSpan = 0;
double XScale = 0;
double YScale = 0;
double PieTotal = 0;
int16_t PlotWidth = 0;
int16_t PlotHeight = 0;
int16_t PlotCentreX = 0;
int16_t PlotCentreY = 0;
int16_t BarSlot = 0;

namespace {

// Graph type codes; 5 is the stacked bar as other spreadsheets of the format write it.
constexpr uint8_t NumericLineType = 0;
constexpr uint8_t BarType = 1;
constexpr uint8_t PieType = 2;
constexpr uint8_t StackType = 3;
constexpr uint8_t CategoryLineType = 4;
constexpr uint8_t AltStackType = 5;

constexpr uint8_t XLogBit = 0x80;
constexpr uint8_t YLogBit = 0x40;
constexpr uint8_t UnusedScaleBits = 0x3F;

constexpr uint8_t HorizontalGridBit = 0x01;
constexpr uint8_t VerticalGridBit = 0x02;

constexpr int16_t LabelStep = 8;       // character advance of axis labels
constexpr uint8_t YLabelWidth = 2;     // FormatValue field width of Y labels
constexpr uint8_t XLabelWidth = 7;     // and of every other number
constexpr int FirstMinorTick = 2;      // minor ticks at 2 .. 10 times a decade
constexpr int LastMinorTick = 10;
constexpr int DecadeShift = 10;        // keeps the truncation of small logarithms a floor
constexpr int MaxDecadeExponent = 40;  // beyond the 6-byte real's range either way
const double CategoryStart = NearestReal48(1.5);  // centre of the first category
// Repeated subtraction of the step leaves a residue such as 1.16E-10 where the axis meets
// 0; a value this small beside the step is that 0.
constexpr double ZeroResidueFraction = 1E-6;

uint8_t Setting(int offset) { return GraphByte(CurrentGraph, offset); }

// 10^k as a 6-byte real.
double PowerOfTen(int k) { return NearestReal48(std::pow(10.0, k)); }

// Number of cell positions of a range: its columns times its rows, both ends included.
int32_t RangePositionCount(const RangeRef& range) {
  RangeCoords c = RangeCorners(range);
  int32_t columns = std::abs(c.LastColumn - c.FirstColumn) + 1;
  int32_t rows = std::abs(c.LastRow - c.FirstRow) + 1;
  return columns * rows;
}

// The axis step from a span over n divisions; a step of 0 (or no divisions) becomes 1.
double AxisStep(double span, int n, bool logarithmic) {
  double step = (n != 0) ? NearestReal48(span / n) : 0;
  if (step == 0) step = 1;
  if (logarithmic) step = NearestReal48(std::exp(step));
  return step;
}

// The value a linear axis shows for v: 0 for a residue of the step arithmetic.
double AxisValue(double v, double step, bool logarithmic) {
  if (!logarithmic && std::fabs(v) < std::fabs(step) * ZeroResidueFraction) return 0;
  return v;
}

// A linear axis whose span is 0 would map every value to one edge and pile all its labels
// on one tick; it gets a span of 1 upwards from its minimum instead.
void WidenFlatAxis(double min, double& max, double& span) {
  if (span != 0) return;
  max = NearestReal48(min + 1);
  span = NearestReal48(max - min);
}

void ComputeXScale() {
  XMax = GraphLimit(CurrentGraph, graph_offset::XHigh);
  XMin = GraphLimit(CurrentGraph, graph_offset::XLow);
  const RangeRef& xRange = XRange(CurrentGraph);
  bool defined = IsRangeDefined(xRange);
  if (!IsNumericX) {
    int32_t n = defined ? RangePositionCount(xRange) : 0;
    XMax = NearestReal48(static_cast<double>(n) + 1);
    XMin = 1;
  }
  if (IsNumericX && Setting(graph_offset::XScaleMode) == 0 && defined) {
    RangeStatsResult stats = RangeStats(xRange);
    XMax = stats.Largest;
    XMin = stats.Smallest;
  }
  XSpan = NearestReal48(XMax - XMin);
  if (XLog && IsNumericX) {
    XMax = DecadeFloor(10 * XMax);
    XMin = DecadeFloor(XMin);
    XSpan = SafeLn(std::fabs(XMax / XMin));
    GraphByte(CurrentGraph, graph_offset::XDivisions) =
        static_cast<uint8_t>(SafeRound(XSpan / Ln10 + DecadeRounding));
  } else {
    WidenFlatAxis(XMin, XMax, XSpan);
  }
}

void ComputeYScale() {
  YMax = GraphLimit(CurrentGraph, graph_offset::YHigh);
  YMin = GraphLimit(CurrentGraph, graph_offset::YLow);
  PieTotal = 0;
  for (int k = 1; k <= 6; ++k) {
    if (IsRangeDefined(SeriesRange(CurrentGraph, k))) {
      PieTotal = NearestReal48(RangeStats(SeriesRange(CurrentGraph, k)).Sum);
      break;
    }
  }
  if (Setting(graph_offset::YScaleMode) == 0) {
    bool first = true;
    double sumOfMaxima = 0;
    for (int k = 1; k <= 6; ++k) {
      const RangeRef& range = SeriesRange(CurrentGraph, k);
      if (!IsRangeDefined(range)) continue;
      RangeStatsResult stats = RangeStats(range);
      if (first) {
        YMax = stats.Largest;
        YMin = stats.Smallest;
        first = false;
      } else if (!IsPie) {
        if (stats.Largest > YMax) YMax = stats.Largest;
        if (stats.Smallest < YMin) YMin = stats.Smallest;
      }
      sumOfMaxima = NearestReal48(sumOfMaxima + stats.Largest);
    }
    if (HasCategoryAxis && YMin > 0 && !YLog) YMin = 0;
    if (IsStacked) YMax = sumOfMaxima;
  }
  YSpan = NearestReal48(YMax - YMin);
  if (!YLog) WidenFlatAxis(YMin, YMax, YSpan);
  if (YLog && !IsPie) {
    YMax = DecadeFloor(10 * YMax);
    YMin = DecadeFloor(YMin);
    YSpan = SafeLn(std::fabs(YMax / YMin));
    GraphByte(CurrentGraph, graph_offset::YDivisions) =
        static_cast<uint8_t>(SafeRound(YSpan / Ln10 + DecadeRounding));
  }
}

void ComputeFactors() {
  PlotWidth = static_cast<int16_t>(PlotRight - PlotLeft);
  PlotHeight = static_cast<int16_t>(PlotBottom - PlotTop);
  YScale = (std::fabs(YSpan) > 0) ? NearestReal48(PlotHeight / YSpan) : 0;
  XScale = (std::fabs(XSpan) > 0) ? NearestReal48(PlotWidth / XSpan) : 0;
}

void DrawLabel(const std::string& label, int x, int y) {
  DrawTextH(label, static_cast<int16_t>(x), static_cast<int16_t>(y), LabelStep);
}

}  // namespace

void ResetScales() {
  IsNumericX = IsPie = HasCategoryAxis = IsBarGraph = IsStacked = false;
  XLog = YLog = false;
  XMin = XMax = YMin = YMax = 0;
  XSpan = YSpan = 0;
  XScale = YScale = 0;
  PieTotal = 0;
  PlotWidth = PlotHeight = 0;
  PlotCentreX = PlotCentreY = 0;
  BarSlot = 0;
}

double SafeLn(double r) {
  if (r > 0) return NearestReal48(std::log(r));
  IOError = true;
  return 1;
}

double DecadeFloor(double r) {
  double magnitude = std::fabs(r);
  double q = SafeLn(magnitude) / Ln10;
  int exponent = static_cast<int>(std::trunc(q + DecadeShift)) - DecadeShift;
  // ln 10 held to six bytes puts the quotient of an exact power of ten a hair below its
  // whole number, so the exponent is checked against the powers themselves.
  if (magnitude >= std::pow(10.0, -DecadeShift)) {
    while (exponent < MaxDecadeExponent && PowerOfTen(exponent + 1) <= magnitude) ++exponent;
    while (exponent > -MaxDecadeExponent && PowerOfTen(exponent) > magnitude) --exponent;
  }
  return PowerOfTen(exponent);
}

void SetFamilyFlags(uint8_t graphType) {
  IsNumericX = graphType == NumericLineType;
  IsPie = graphType == PieType;
  HasCategoryAxis = graphType == BarType || graphType == StackType ||
                    graphType == CategoryLineType || graphType == AltStackType;
  IsBarGraph = graphType == BarType || graphType == StackType || graphType == AltStackType;
  IsStacked = graphType == StackType || graphType == AltStackType;
}

void SetLogAxes(uint8_t scaleFlags) {
  // Other spreadsheets keep a colour flag (0xFF) in this byte; only a clean byte means logs.
  bool clean = (scaleFlags & UnusedScaleBits) == 0;
  XLog = clean && (scaleFlags & XLogBit) != 0;
  YLog = clean && (scaleFlags & YLogBit) != 0;
}

void ComputeScales() {
  IOError = false;
  SetFamilyFlags(Setting(graph_offset::GraphType));
  ComputeXScale();
  ComputeYScale();
  ComputeFactors();
}

PlotPoint WorldToPlot(double x, double y) {
  double xv = x, x0 = XMin;
  if (XLog && IsNumericX) {
    xv = SafeLn(x);
    x0 = SafeLn(XMin);
  }
  double yv = y, y0 = YMin;
  if (YLog) {
    yv = SafeLn(y);
    y0 = SafeLn(YMin);
  }
  PlotPoint p;
  p.X = SafeRound((xv - x0) * XScale);
  p.Y = SafeRound(PlotHeight - (yv - y0) * YScale);
  return p;
}

void SetPlotCentre() {
  PlotCentreY = static_cast<int16_t>((PlotTop + PlotBottom) / 2);
  PlotCentreX = IsPie ? static_cast<int16_t>(PlotRight / 2)
                      : static_cast<int16_t>((PlotLeft + PlotRight) / 2);
}

void DrawFrameAndAxes() {
  SetDrawColor(5);
  SetPlotCentre();
  if (IsPie) return;
  SelectViewport(true);
  if (HasCategoryAxis) {
    PlotPoint zero = WorldToPlot(XMin, 0);
    DrawLine(0, zero.Y, PlotWidth, zero.Y);
  }
  SelectViewport(false);
  DrawRect(PlotLeft, PlotTop, PlotRight, PlotBottom);
  DrawYAxis();
  DrawXAxis();
  BarSlot = 0;
  SelectViewport(true);
}

void MarkYTick(int16_t y) {
  int16_t t = static_cast<int16_t>(CharWidth / 2);
  if (GraphByte(CurrentGraph, graph_offset::GridLines) & HorizontalGridBit) {
    DrawDottedHLine(PlotLeft, PlotRight, y);
  } else {
    DrawLine(static_cast<int16_t>(PlotLeft + t), y, PlotLeft, y);
  }
}

void MarkXTick(int16_t x) {
  int16_t t = static_cast<int16_t>(CharWidth / 2);
  if (GraphByte(CurrentGraph, graph_offset::GridLines) & VerticalGridBit) {
    DrawDottedVLine(PlotTop, PlotBottom, x);
  } else {
    DrawLine(x, static_cast<int16_t>(PlotBottom - t), x, PlotBottom);
    DrawLine(x, static_cast<int16_t>(PlotTop + t), x, PlotTop);
  }
}

void DrawYAxis() {
  int n = Setting(graph_offset::YDivisions);
  double step = AxisStep(YSpan, n, YLog);
  double v = YMax;
  for (int j = 0; j <= n; ++j) {
    if (IOError) break;
    double shown = AxisValue(v, step, YLog);
    PlotPoint p = WorldToPlot(XMin, shown);
    int16_t y = static_cast<int16_t>(PlotTop + p.Y);
    std::string label = FormatValue(shown, YLabelWidth, Setting(graph_offset::YFormat));
    int length = static_cast<int>(label.size());
    DrawLabel(label, PlotLeft - (length - 1) * CharWidth, y - CharHeight / 2);
    MarkYTick(y);
    if (YLog && j < n) {
      DrawLine(PlotLeft, y, PlotRight, y);
      v = NearestReal48(v / step);
      for (int m = FirstMinorTick; m <= LastMinorTick; ++m) {
        PlotPoint minor = WorldToPlot(XMin, m * v);
        MarkYTick(static_cast<int16_t>(PlotTop + minor.Y));
      }
    } else {
      v = NearestReal48(v - step);
    }
  }
}

void DrawXAxis() {
  uint8_t keptDivisions = Setting(graph_offset::XDivisions);
  double v = XMin;
  double step = 1;
  int n = 0;
  if (IsNumericX) {
    n = keptDivisions;
    step = AxisStep(XSpan, n, XLog);
  } else {
    // One tick per category centre; the count is kept in the one-byte divisions field.
    GraphByte(CurrentGraph, graph_offset::XDivisions) =
        static_cast<uint8_t>(SafeRound(XMax - XMin) - 1);
    n = Setting(graph_offset::XDivisions);
    v = CategoryStart;
  }
  int16_t t = static_cast<int16_t>(CharWidth / 2);
  for (int j = 0; j <= n; ++j) {
    if (IOError) break;
    double shown = AxisValue(v, step, XLog && IsNumericX);
    PlotPoint p = WorldToPlot(shown, YMin);
    int16_t x = static_cast<int16_t>(PlotLeft + p.X);
    MarkXTick(x);
    if (IsNumericX) {
      std::string label = FormatValue(shown, XLabelWidth, Setting(graph_offset::XFormat));
      int length = static_cast<int>(label.size());
      DrawLabel(label, x - length * t, PlotBottom + (CharHeight / 2) / 2);
    }
    if (XLog && IsNumericX && j < n) {
      DrawLine(x, PlotTop, x, PlotBottom);
      for (int m = FirstMinorTick; m <= LastMinorTick; ++m) {
        PlotPoint minor = WorldToPlot(m * v, YMin);
        MarkXTick(static_cast<int16_t>(PlotLeft + minor.X));
      }
      v = NearestReal48(v * step);
    } else {
      v = NearestReal48(v + step);
    }
  }
  GraphByte(CurrentGraph, graph_offset::XDivisions) = keptDivisions;
}
