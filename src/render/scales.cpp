// Plot frame, scales and axes: the family of a graph, its value ranges, ticks and labels.
#include "render/scales.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "gfx/device.h"
#include "render/range_stats.h"
#include "state/io_error.h"
#include "util/number_format.h"
#include "util/real48.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/graph_reading.h"

const double Ln10 = NearestReal48(2.302585093);
const double DecadeRounding = NearestReal48(0.00005);

ScalesState Scales;

namespace {

constexpr int16_t LabelStep = 8;    // character advance of axis labels
constexpr uint8_t YLabelWidth = 2;  // FormatValue field width of Y labels
constexpr uint8_t XLabelWidth = 7;  // and of every other number
constexpr int FirstMinorTick = 2;   // minor ticks at 2 .. 10 times a decade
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
  Scales.XMax = GraphLimit(CurrentGraph, graph_offset::XHigh);
  Scales.XMin = GraphLimit(CurrentGraph, graph_offset::XLow);
  const RangeRef& xRange = XRange(CurrentGraph);
  bool defined = IsRangeDefined(xRange);
  if (!Scales.IsNumericX) {
    int32_t n = defined ? RangePositionCount(xRange) : 0;
    Scales.XMax = NearestReal48(static_cast<double>(n) + 1);
    Scales.XMin = 1;
  }
  if (Scales.IsNumericX && Setting(graph_offset::XScaleMode) == 0 && defined) {
    RangeStatsResult stats = RangeStats(xRange);
    Scales.XMax = stats.Largest;
    Scales.XMin = stats.Smallest;
  }
  Scales.XSpan = NearestReal48(Scales.XMax - Scales.XMin);
  if (Scales.XLog && Scales.IsNumericX) {
    Scales.XMax = DecadeFloor(10 * Scales.XMax);
    Scales.XMin = DecadeFloor(Scales.XMin);
    Scales.XSpan = SafeLn(std::fabs(Scales.XMax / Scales.XMin));
    GraphByte(CurrentGraph, graph_offset::XDivisions) =
        static_cast<uint8_t>(SafeRound(Scales.XSpan / Ln10 + DecadeRounding));
  } else {
    WidenFlatAxis(Scales.XMin, Scales.XMax, Scales.XSpan);
  }
}

void ComputeYScale() {
  Scales.YMax = GraphLimit(CurrentGraph, graph_offset::YHigh);
  Scales.YMin = GraphLimit(CurrentGraph, graph_offset::YLow);
  Scales.PieTotal = 0;
  for (int k = 1; k <= GraphSeriesCount; ++k) {
    if (IsSeriesDefined(CurrentGraph, k)) {
      Scales.PieTotal = NearestReal48(RangeStats(SeriesRange(CurrentGraph, k)).Sum);
      break;
    }
  }
  if (Setting(graph_offset::YScaleMode) == 0) {
    bool first = true;
    double sumOfMaxima = 0;
    for (int k = 1; k <= GraphSeriesCount; ++k) {
      const RangeRef& range = SeriesRange(CurrentGraph, k);
      if (!IsSeriesDefined(CurrentGraph, k)) continue;
      RangeStatsResult stats = RangeStats(range);
      if (first) {
        Scales.YMax = stats.Largest;
        Scales.YMin = stats.Smallest;
        first = false;
      } else if (!Scales.IsPie) {
        if (stats.Largest > Scales.YMax) Scales.YMax = stats.Largest;
        if (stats.Smallest < Scales.YMin) Scales.YMin = stats.Smallest;
      }
      sumOfMaxima = NearestReal48(sumOfMaxima + stats.Largest);
    }
    if (Scales.HasCategoryAxis && Scales.YMin > 0 && !Scales.YLog) Scales.YMin = 0;
    if (Scales.IsStacked) Scales.YMax = sumOfMaxima;
  }
  Scales.YSpan = NearestReal48(Scales.YMax - Scales.YMin);
  if (!Scales.YLog) WidenFlatAxis(Scales.YMin, Scales.YMax, Scales.YSpan);
  if (Scales.YLog && !Scales.IsPie) {
    Scales.YMax = DecadeFloor(10 * Scales.YMax);
    Scales.YMin = DecadeFloor(Scales.YMin);
    Scales.YSpan = SafeLn(std::fabs(Scales.YMax / Scales.YMin));
    GraphByte(CurrentGraph, graph_offset::YDivisions) =
        static_cast<uint8_t>(SafeRound(Scales.YSpan / Ln10 + DecadeRounding));
  }
}

void ComputeFactors() {
  Scales.PlotWidth = static_cast<int16_t>(Device.PlotRight - Device.PlotLeft);
  Scales.PlotHeight = static_cast<int16_t>(Device.PlotBottom - Device.PlotTop);
  Scales.YScale =
      (std::fabs(Scales.YSpan) > 0) ? NearestReal48(Scales.PlotHeight / Scales.YSpan) : 0;
  Scales.XScale =
      (std::fabs(Scales.XSpan) > 0) ? NearestReal48(Scales.PlotWidth / Scales.XSpan) : 0;
}

void DrawLabel(const std::string& label, int x, int y) {
  DrawTextH(label, static_cast<int16_t>(x), static_cast<int16_t>(y), LabelStep);
}

}  // namespace

void ResetScales() { Scales = ScalesState{}; }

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
  Scales.IsNumericX = IsNumericXType(graphType);
  Scales.IsPie = IsPieType(graphType);
  Scales.HasCategoryAxis = HasCategoryAxisType(graphType);
  Scales.IsBarGraph = IsBarType(graphType);
  Scales.IsStacked = IsStackedType(graphType);
}

void SetLogAxes(uint8_t scaleFlags) {
  LogAxes logs = LogAxesOf(scaleFlags);
  Scales.XLog = logs.X;
  Scales.YLog = logs.Y;
}

void ComputeScales() {
  IOError = false;
  SetFamilyFlags(Setting(graph_offset::GraphType));
  ComputeXScale();
  ComputeYScale();
  ComputeFactors();
}

PlotPoint WorldToPlot(double x, double y) {
  double xv = x, x0 = Scales.XMin;
  if (Scales.XLog && Scales.IsNumericX) {
    xv = SafeLn(x);
    x0 = SafeLn(Scales.XMin);
  }
  double yv = y, y0 = Scales.YMin;
  if (Scales.YLog) {
    yv = SafeLn(y);
    y0 = SafeLn(Scales.YMin);
  }
  PlotPoint p;
  p.X = SafeRound((xv - x0) * Scales.XScale);
  p.Y = SafeRound(Scales.PlotHeight - (yv - y0) * Scales.YScale);
  return p;
}

void SetPlotCentre() {
  Scales.PlotCentreY = static_cast<int16_t>((Device.PlotTop + Device.PlotBottom) / 2);
  Scales.PlotCentreX = Scales.IsPie
                           ? static_cast<int16_t>(Device.PlotRight / 2)
                           : static_cast<int16_t>((Device.PlotLeft + Device.PlotRight) / 2);
}

void DrawFrameAndAxes() {
  SetDrawColor(5);
  SetPlotCentre();
  if (Scales.IsPie) return;
  SelectViewport(true);
  if (Scales.HasCategoryAxis) {
    PlotPoint zero = WorldToPlot(Scales.XMin, 0);
    DrawLine(0, zero.Y, Scales.PlotWidth, zero.Y);
  }
  SelectViewport(false);
  DrawRect(Device.PlotLeft, Device.PlotTop, Device.PlotRight, Device.PlotBottom);
  DrawYAxis();
  DrawXAxis();
  Scales.BarSlot = 0;
  SelectViewport(true);
}

void MarkYTick(int16_t y) {
  int16_t t = static_cast<int16_t>(CharWidth / 2);
  if (HasHorizontalGrid(CurrentGraph)) {
    DrawDottedHLine(Device.PlotLeft, Device.PlotRight, y);
  } else {
    DrawLine(static_cast<int16_t>(Device.PlotLeft + t), y, Device.PlotLeft, y);
  }
}

void MarkXTick(int16_t x) {
  int16_t t = static_cast<int16_t>(CharWidth / 2);
  if (HasVerticalGrid(CurrentGraph)) {
    DrawDottedVLine(Device.PlotTop, Device.PlotBottom, x);
  } else {
    DrawLine(x, static_cast<int16_t>(Device.PlotBottom - t), x, Device.PlotBottom);
    DrawLine(x, static_cast<int16_t>(Device.PlotTop + t), x, Device.PlotTop);
  }
}

void DrawYAxis() {
  int n = Setting(graph_offset::YDivisions);
  double step = AxisStep(Scales.YSpan, n, Scales.YLog);
  double v = Scales.YMax;
  for (int j = 0; j <= n; ++j) {
    if (IOError) break;
    double shown = AxisValue(v, step, Scales.YLog);
    PlotPoint p = WorldToPlot(Scales.XMin, shown);
    int16_t y = static_cast<int16_t>(Device.PlotTop + p.Y);
    std::string label = FormatValue(shown, YLabelWidth, Setting(graph_offset::YFormat));
    int length = static_cast<int>(label.size());
    DrawLabel(label, Device.PlotLeft - (length - 1) * CharWidth, y - CharHeight / 2);
    MarkYTick(y);
    if (Scales.YLog && j < n) {
      DrawLine(Device.PlotLeft, y, Device.PlotRight, y);
      v = NearestReal48(v / step);
      for (int m = FirstMinorTick; m <= LastMinorTick; ++m) {
        PlotPoint minor = WorldToPlot(Scales.XMin, m * v);
        MarkYTick(static_cast<int16_t>(Device.PlotTop + minor.Y));
      }
    } else {
      v = NearestReal48(v - step);
    }
  }
}

void DrawXAxis() {
  uint8_t keptDivisions = Setting(graph_offset::XDivisions);
  double v = Scales.XMin;
  double step = 1;
  int n = 0;
  if (Scales.IsNumericX) {
    n = keptDivisions;
    step = AxisStep(Scales.XSpan, n, Scales.XLog);
  } else {
    // One tick per category centre; the count is kept in the one-byte divisions field.
    GraphByte(CurrentGraph, graph_offset::XDivisions) =
        static_cast<uint8_t>(SafeRound(Scales.XMax - Scales.XMin) - 1);
    n = Setting(graph_offset::XDivisions);
    v = CategoryStart;
  }
  int16_t t = static_cast<int16_t>(CharWidth / 2);
  for (int j = 0; j <= n; ++j) {
    if (IOError) break;
    double shown = AxisValue(v, step, Scales.XLog && Scales.IsNumericX);
    PlotPoint p = WorldToPlot(shown, Scales.YMin);
    int16_t x = static_cast<int16_t>(Device.PlotLeft + p.X);
    MarkXTick(x);
    if (Scales.IsNumericX) {
      std::string label = FormatValue(shown, XLabelWidth, Setting(graph_offset::XFormat));
      int length = static_cast<int>(label.size());
      DrawLabel(label, x - length * t, Device.PlotBottom + (CharHeight / 2) / 2);
    }
    if (Scales.XLog && Scales.IsNumericX && j < n) {
      DrawLine(x, Device.PlotTop, x, Device.PlotBottom);
      for (int m = FirstMinorTick; m <= LastMinorTick; ++m) {
        PlotPoint minor = WorldToPlot(m * v, Scales.YMin);
        MarkXTick(static_cast<int16_t>(Device.PlotLeft + minor.X));
      }
      v = NearestReal48(v * step);
    } else {
      v = NearestReal48(v + step);
    }
  }
  GraphByte(CurrentGraph, graph_offset::XDivisions) = keptDivisions;
}
