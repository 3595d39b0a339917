// Plot frame, scales and axes: the family of a graph, its value ranges, ticks and labels.
#pragma once

#include <cstdint>

// Stored reals of the scale arithmetic.
extern const double Ln10;           // ln 10 as the 6-byte real 2.302585093
extern const double DecadeRounding;  // 0.00005, added before rounding a decade count

// Family flags, set from GraphType at the start of every drawing.
extern bool IsNumericX;       // type 0: points at the numeric value of their X cell
extern bool IsPie;            // type 2
extern bool HasCategoryAxis;  // types 1, 3, 4 and 5: points at category centres
extern bool IsBarGraph;       // types 1, 3 and 5
extern bool IsStacked;        // types 3 and 5
// Axis flags, set by the drawing driver from ScaleFlags.
extern bool XLog;  // logarithmic X axis (only with IsNumericX)
extern bool YLog;  // logarithmic Y axis
// Scale state (Real48 values).
extern double XMin, XMax, YMin, YMax;
extern double XSpan, YSpan;
extern double XScale;    // device units per X value unit, 0 when XSpan is 0
extern double YScale;    // device units per Y value unit, 0 when YSpan is 0
extern double PieTotal;  // sum of the first defined series range
// Derived sizes of the plot area and its centre, in device units.
extern int16_t PlotWidth;
extern int16_t PlotHeight;
extern int16_t PlotCentreX;
extern int16_t PlotCentreY;
// Slot of the current series within a category of a bar graph: 0, -1, -2 ...
extern int16_t BarSlot;

// Scale state back to its start-up values.
void ResetScales();

struct PlotPoint {
  int16_t X = 0, Y = 0;
};

// Natural logarithm of r > 0; for r <= 0 raises IOError and gives 1.
double SafeLn(double r);
// The power of ten at or below |r|; for r = 0 raises IOError and gives 1.
double DecadeFloor(double r);

// The family flags of a graph type code.
void SetFamilyFlags(uint8_t graphType);
// The axis flags from ScaleFlags: bits 6 and 7 count only while bits 0 to 5 are clear.
void SetLogAxes(uint8_t scaleFlags);

void ComputeScales();
// Plot-area coordinates of the value pair (x, y).
PlotPoint WorldToPlot(double x, double y);
// PlotCentreX and PlotCentreY from the plot area (the pie's centre lies further left).
void SetPlotCentre();
void DrawFrameAndAxes();
void MarkYTick(int16_t y);
void MarkXTick(int16_t x);
void DrawYAxis();
void DrawXAxis();
