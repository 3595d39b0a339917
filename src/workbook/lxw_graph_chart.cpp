// One graph definition as a native chart on the cells of the workbook's first sheet.
#include "workbook/lxw_graph_chart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "util/cp437.h"
#include "workbook/chart_style.h"
#include "workbook/lxw_series_cache.h"
#include "workbook/number_formats.h"
#include "workbook/sheet_names.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_reading.h"

namespace {

constexpr uint16_t LogBase = 10;
constexpr uint16_t PieStartDegrees = 90;      // the program's first slice starts at 3 o'clock
constexpr uint16_t MaxLabelInterval = 31999;  // the largest skip today's spreadsheets accept
constexpr int LimitDigits = 11;               // what a Real48 holds of a typed limit
// A chart gets a format of its own for at most as many points as a column of the sheet has.
constexpr int MaxStyledPoints = 2048;
constexpr float LineWidth = 1.0f;
constexpr uint32_t MonoInk = 0x000000;
constexpr uint32_t MonoPaper = 0xFFFFFF;
constexpr uint32_t MonoGrid = 0x808080;

lxw_color_t Colour(uint32_t rgb) {
  // libxlsxwriter reads 0 as "no colour given".
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

uint8_t PatternType(uint8_t code) {
  switch (code) {
    case 0x86: return LXW_CHART_PATTERN_WIDE_UPWARD_DIAGONAL;
    case 0x87: return LXW_CHART_PATTERN_SMALL_GRID;
    case 0x88: return LXW_CHART_PATTERN_OUTLINED_DIAMOND;
    case 0x89: return LXW_CHART_PATTERN_LIGHT_DOWNWARD_DIAGONAL;
    case 0x8A: return LXW_CHART_PATTERN_LIGHT_UPWARD_DIAGONAL;
    case 0x8B: return LXW_CHART_PATTERN_SPHERE;
    default: return LXW_CHART_PATTERN_NONE;
  }
}

uint8_t MarkerType(MarkerShape shape) {
  switch (shape) {
    case MarkerShape::Cross: return LXW_CHART_MARKER_X;
    case MarkerShape::Square: return LXW_CHART_MARKER_SQUARE;
    case MarkerShape::Diamond: return LXW_CHART_MARKER_DIAMOND;
    case MarkerShape::Plus: return LXW_CHART_MARKER_PLUS;
    case MarkerShape::TriangleDown:
    case MarkerShape::TriangleUp: break;
  }
  return LXW_CHART_MARKER_TRIANGLE;
}

uint8_t ChartType(ChartKind kind) {
  switch (kind) {
    case ChartKind::Scatter: return LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS;
    case ChartKind::Line: return LXW_CHART_LINE;
    case ChartKind::Columns: return LXW_CHART_COLUMN;
    case ChartKind::StackedColumns: return LXW_CHART_COLUMN_STACKED;
    case ChartKind::Pie: break;
  }
  return LXW_CHART_PIE;
}

// A series' data-label alignment at the nearest position the chart allows.
uint8_t LabelPosition(ChartKind kind, LabelAlignment alignment) {
  using A = LabelAlignment;
  switch (kind) {
    case ChartKind::Scatter:
    case ChartKind::Line:
      switch (alignment) {
        case A::Centre: return LXW_CHART_LABEL_POSITION_CENTER;
        case A::Right: return LXW_CHART_LABEL_POSITION_RIGHT;
        case A::Below: return LXW_CHART_LABEL_POSITION_BELOW;
        case A::Left: return LXW_CHART_LABEL_POSITION_LEFT;
        case A::Above: return LXW_CHART_LABEL_POSITION_ABOVE;
        case A::Other: break;
      }
      return LXW_CHART_LABEL_POSITION_DEFAULT;
    case ChartKind::Columns:
      if (alignment == A::Above) return LXW_CHART_LABEL_POSITION_OUTSIDE_END;
      if (alignment == A::Below) return LXW_CHART_LABEL_POSITION_INSIDE_BASE;
      return LXW_CHART_LABEL_POSITION_CENTER;
    case ChartKind::StackedColumns:
      if (alignment == A::Above) return LXW_CHART_LABEL_POSITION_INSIDE_END;
      if (alignment == A::Below) return LXW_CHART_LABEL_POSITION_INSIDE_BASE;
      return LXW_CHART_LABEL_POSITION_CENTER;
    case ChartKind::Pie: break;
  }
  return alignment == A::Centre ? LXW_CHART_LABEL_POSITION_CENTER
                                : LXW_CHART_LABEL_POSITION_OUTSIDE_END;
}

// Builds one chart; the texts and formulas it hands the library live as long as it does.
class ChartBuilder {
 public:
  ChartBuilder(lxw_workbook* workbook, const GraphDef& g, const ChartPlan& plan,
               const ChartSource& source)
      : g_(g),
        plan_(plan),
        source_(source),
        colour_(DrawsInColour(Byte(graph_offset::ScaleFlags))) {
    chart_ = workbook_add_chart(workbook, ChartType(plan.Kind));
  }

  lxw_chart* Build() {
    if (chart_ == nullptr) return nullptr;
    for (const SeriesPlan& series : plan_.Series) AddSeries(series);
    // A chart without a series makes a workbook other readers refuse.
    if (seriesAdded_ == 0) return nullptr;
    SetTitles();
    SetLegend();
    if (plan_.Kind == ChartKind::Pie) {
      chart_set_rotation(chart_, PieStartDegrees);
    } else {
      SetAxes();
    }
    if (HasDropLines()) chart_set_drop_lines(chart_, nullptr);
    if (colour_) PaintScreen();
    return chart_;
  }

 private:
  uint8_t Byte(int offset) const { return GraphByte(g_, offset); }
  bool IsColumns() const {
    return plan_.Kind == ChartKind::Columns || plan_.Kind == ChartKind::StackedColumns;
  }
  bool IsLineFamily() const {
    return plan_.Kind == ChartKind::Scatter || plan_.Kind == ChartKind::Line;
  }

  std::string Range(const CellBlock& b) const {
    return RangeFormula(source_.SheetName, b.FirstRow, b.FirstColumn, b.LastRow, b.LastColumn);
  }

  // The text the program shows for a cell named in a title: a label without its prefix, a
  // number in the graph's X format.
  std::string CellTextAt(int row, int column) const {
    return source_.Cells->TextAt(row, column, Byte(graph_offset::XFormat));
  }

  bool NamesCell(const std::string& text, int16_t& row, int16_t& column) const {
    return !text.empty() && text[0] == CellReferenceMark &&
           ParseCellName(text.substr(1), row, column);
  }

  // A literal text never starts with "=", which the library would read as a formula.
  static std::string Literal(const std::string& utf8) {
    return (!utf8.empty() && utf8[0] == '=') ? " " + utf8 : utf8;
  }

  // A title or legend field: the cell it names as a live reference, else its text.
  std::string FieldText(const std::string& field) const {
    int16_t row = 0, column = 0;
    if (NamesCell(field, row, column)) return CellFormula(source_.SheetName, row, column);
    return Literal(Cp437ToUtf8(field));
  }

  // Both title lines in one text: a named cell gives its text as it stands now.
  std::string ResolvedText(const std::string& field) const {
    int16_t row = 0, column = 0;
    if (NamesCell(field, row, column)) return CellTextAt(row, column);
    return Cp437ToUtf8(field);
  }

  const char* Keep(std::string text) {
    texts_.push_back(std::move(text));
    return texts_.back().c_str();
  }

  void SetTitles() {
    std::string first = GraphTitle(g_, 1), second = GraphTitle(g_, 2);
    if (!first.empty() && !second.empty()) {
      std::string both = ResolvedText(first) + "\n" + ResolvedText(second);
      chart_title_set_name(chart_, Keep(Literal(both)));
    } else if (!first.empty() || !second.empty()) {
      chart_title_set_name(chart_, Keep(FieldText(first.empty() ? second : first)));
    }
    if (plan_.Kind == ChartKind::Pie) return;
    std::string x = GraphTitle(g_, 3), y = GraphTitle(g_, 4);
    if (!x.empty()) chart_axis_set_name(chart_->x_axis, Keep(FieldText(x)));
    if (!y.empty()) chart_axis_set_name(chart_->y_axis, Keep(FieldText(y)));
  }

  void SetLegend() {
    std::vector<int16_t> unnamed;
    int16_t index = 0;
    for (const SeriesPlan& series : plan_.Series) {
      if (!HasLegend(g_, series.K)) unnamed.push_back(index);
      ++index;
    }
    if (plan_.Kind == ChartKind::Pie || unnamed.size() == plan_.Series.size()) {
      chart_legend_set_position(chart_, LXW_CHART_LEGEND_NONE);
      return;
    }
    chart_legend_set_position(chart_, LXW_CHART_LEGEND_BOTTOM);
    if (unnamed.empty()) return;
    unnamed.push_back(-1);
    chart_legend_delete_series(chart_, unnamed.data());
  }

  void AddSeries(const SeriesPlan& plan) {
    const char* categories = plan.Categories ? Keep(Range(*plan.Categories)) : nullptr;
    lxw_chart_series* series = chart_add_series(chart_, categories, Keep(Range(plan.Values)));
    if (series == nullptr) return;
    ++seriesAdded_;
    CacheNumbers(series->values, plan.Values, *source_.Cells);
    if (plan.Categories) {
      CacheCategories(series->categories, *plan.Categories, *source_.Cells,
                      Byte(graph_offset::XFormat));
    }
    if (HasLegend(g_, plan.K)) {
      chart_series_set_name(series, Keep(FieldText(GraphLegend(g_, plan.K))));
    }
    if (IsLineFamily()) StyleLine(series, plan.K);
    if (IsColumns()) StyleBars(series, plan.K);
    if (plan_.Kind == ChartKind::Pie) StylePie(series, plan);
    if (plan.Labels) SetDataLabels(series, plan);
  }

  lxw_chart_line* NewLine(uint32_t rgb) {
    lines_.push_back(lxw_chart_line{});
    lines_.back().color = Colour(rgb);
    lines_.back().width = LineWidth;
    return &lines_.back();
  }

  lxw_chart_fill* NewFill(uint32_t rgb) {
    fills_.push_back(lxw_chart_fill{});
    fills_.back().color = Colour(rgb);
    return &fills_.back();
  }

  lxw_chart_pattern* NewPattern(uint8_t code) {
    patterns_.push_back(lxw_chart_pattern{});
    patterns_.back().type = PatternType(code);
    patterns_.back().fg_color = Colour(MonoInk);
    patterns_.back().bg_color = Colour(MonoPaper);
    return &patterns_.back();
  }

  uint32_t Ink(uint32_t colour) const { return colour_ ? colour : MonoInk; }

  void StyleLine(lxw_chart_series* series, int k) {
    uint8_t format = LineFormat(g_, k);
    uint32_t ink = Ink(SeriesColour(k));
    if (ConnectsPoints(format)) {
      chart_series_set_line(series, NewLine(ink));
    } else {
      lxw_chart_line none{};
      none.none = LXW_TRUE;
      chart_series_set_line(series, &none);
    }
    if (MarksPoints(format)) {
      chart_series_set_marker_type(series, MarkerType(SeriesMarker(k)));
      chart_series_set_marker_line(series, NewLine(ink));
      lxw_chart_fill none{};
      none.none = LXW_TRUE;
      chart_series_set_marker_fill(series, &none);
    } else {
      chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
    }
  }

  // Bars and slices: solid colours on a colour screen, the program's hatches otherwise.
  void Fill(lxw_chart_point& point, uint32_t colour, uint8_t pattern) {
    point.line = NewLine(Ink(colour));
    if (colour_ || pattern == SolidBlockPattern) {
      point.fill = NewFill(Ink(colour));
    } else {
      point.pattern = NewPattern(pattern);
    }
  }

  void StyleBars(lxw_chart_series* series, int k) {
    lxw_chart_point look{};
    Fill(look, SeriesColour(k), ScreenSeriesFillPattern(k));
    chart_series_set_line(series, look.line);
    if (look.fill != nullptr) chart_series_set_fill(series, look.fill);
    if (look.pattern != nullptr) chart_series_set_pattern(series, look.pattern);
  }

  void StylePie(lxw_chart_series* series, const SeriesPlan& plan) {
    int n = std::min(plan.Values.Count(), MaxStyledPoints);
    std::vector<lxw_chart_point> points(static_cast<std::size_t>(n));
    std::vector<lxw_chart_point*> list;
    for (int i = 0; i < n; ++i) {
      Fill(points[i], SliceColour(i + 1), SlicePattern(i + 1));
      list.push_back(&points[i]);
    }
    list.push_back(nullptr);
    chart_series_set_points(series, list.data());
    if (plan.Labels) return;
    // The program labels each slice with its X text and its share in the Y format.
    chart_series_set_labels_position(series, LXW_CHART_LABEL_POSITION_OUTSIDE_END);
    chart_series_set_labels_leader_line(series);
    std::string code = NumberFormatCode(DrawnNumberFormat(Byte(graph_offset::YFormat)));
    if (!code.empty()) chart_series_set_labels_num_format(series, Keep(code));
    if (colour_) chart_series_set_labels_font(series, NewFont(MonoPaper));
    // Last: the calls before it turn the value on when no label part is chosen yet.
    chart_series_set_labels_percentage(series);
    chart_series_set_labels_options(series, LXW_FALSE, LXW_TRUE, LXW_FALSE);
  }

  // Point i labelled by the i-th cell of the series' data-label range.
  void SetDataLabels(lxw_chart_series* series, const SeriesPlan& plan) {
    int n = std::min(plan.Values.Count(), MaxStyledPoints);
    std::vector<lxw_chart_data_label> labels(static_cast<std::size_t>(n));
    std::vector<lxw_chart_data_label*> list;
    for (int i = 0; i < n; ++i) {
      if (i < plan.Labels->Count()) {
        int row = 0, column = 0;
        PointCell(*plan.Labels, i, row, column);
        labels[i].value = const_cast<char*>(Keep(CellFormula(source_.SheetName, row, column)));
      } else {
        labels[i].hide = LXW_TRUE;
      }
      list.push_back(&labels[i]);
    }
    list.push_back(nullptr);
    chart_series_set_labels(series);
    chart_series_set_labels_custom(series, list.data());
    CacheLabelTexts(series, plan);
    uint8_t position = LabelPosition(plan_.Kind, DataLabelAlignment(g_, plan.K));
    if (position != LXW_CHART_LABEL_POSITION_DEFAULT) {
      chart_series_set_labels_position(series, position);
    }
  }

  // Each custom label's cell text, for readers that show labels without recalculating.
  void CacheLabelTexts(lxw_chart_series* series, const SeriesPlan& plan) {
    int n = std::min<int>(plan.Labels->Count(), series->data_label_count);
    for (int i = 0; i < n; ++i) {
      int row = 0, column = 0;
      PointCell(*plan.Labels, i, row, column);
      CacheCategories(series->data_labels[i].range, CellBlock{row, column, row, column},
                      *source_.Cells, Byte(graph_offset::XFormat));
    }
  }

  bool HasDropLines() const {
    if (plan_.Kind != ChartKind::Line) return false;
    return std::any_of(plan_.Series.begin(), plan_.Series.end(),
                       [&](const SeriesPlan& s) { return DropsLines(LineFormat(g_, s.K)); });
  }

  // A Real48 limit back to the number typed: its 11 digits, without the binary tail.
  static double Limit(const GraphDef& g, int offset) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", LimitDigits, GraphLimit(g, offset));
    return std::strtod(text, nullptr);
  }

  void SetScale(lxw_chart_axis* axis, int modeOffset, int lowOffset, int highOffset, bool log) {
    if (log) chart_axis_set_log_base(axis, LogBase);
    if (Byte(modeOffset) == 0) return;
    double low = Limit(g_, lowOffset), high = Limit(g_, highOffset);
    // Limits that no axis can take are left to the spreadsheet.
    if (!(low < high) || (log && low <= 0)) return;
    chart_axis_set_min(axis, low);
    chart_axis_set_max(axis, high);
  }

  void SetGrid(lxw_chart_axis* axis, bool visible) {
    chart_axis_major_gridlines_set_visible(axis, visible ? LXW_TRUE : LXW_FALSE);
    if (!visible) return;
    lxw_chart_line* line = NewLine(colour_ ? AxisColour() : MonoGrid);
    line->dash_type = LXW_CHART_LINE_DASH_ROUND_DOT;
    chart_axis_major_gridlines_set_line(axis, line);
  }

  void SetNumberFormat(lxw_chart_axis* axis, int formatOffset) {
    std::string code = NumberFormatCode(DrawnNumberFormat(Byte(formatOffset)));
    if (!code.empty()) chart_axis_set_num_format(axis, Keep(code));
  }

  // The program prints the X labels below the frame and a scatter's Y labels left of it,
  // wherever the axes cross.
  static void LabelsAtLowEnd(lxw_chart_axis* axis) {
    chart_axis_set_label_position(axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
  }

  void SetAxes() {
    LogAxes logs = LogAxesOf(Byte(graph_offset::ScaleFlags));
    SetGrid(chart_->y_axis, HasHorizontalGrid(g_));
    SetGrid(chart_->x_axis, HasVerticalGrid(g_));
    SetScale(chart_->y_axis, graph_offset::YScaleMode, graph_offset::YLow, graph_offset::YHigh,
             logs.Y);
    SetNumberFormat(chart_->y_axis, graph_offset::YFormat);
    SetNumberFormat(chart_->x_axis, graph_offset::XFormat);
    LabelsAtLowEnd(chart_->x_axis);
    if (plan_.Kind == ChartKind::Scatter) {
      LabelsAtLowEnd(chart_->y_axis);
      SetScale(chart_->x_axis, graph_offset::XScaleMode, graph_offset::XLow, graph_offset::XHigh,
               logs.X);
    } else if (source_.SkipWord && *source_.SkipWord >= 2) {
      chart_axis_set_interval_unit(chart_->x_axis, std::min(*source_.SkipWord, MaxLabelInterval));
    }
  }

  lxw_chart_font* NewFont(uint32_t rgb) {
    fonts_.push_back(lxw_chart_font{});
    fonts_.back().color = Colour(rgb);
    return &fonts_.back();
  }

  // The screen's black page, titles in the title colour, axes in the axis colour.
  void PaintScreen() {
    chart_chartarea_set_fill(chart_, NewFill(ScreenBackground));
    chart_plotarea_set_fill(chart_, NewFill(ScreenBackground));
    chart_title_set_name_font(chart_, NewFont(TitleColour()));
    chart_legend_set_font(chart_, NewFont(MonoPaper));
    if (plan_.Kind == ChartKind::Pie) return;
    for (lxw_chart_axis* axis : {chart_->x_axis, chart_->y_axis}) {
      chart_axis_set_line(axis, NewLine(AxisColour()));
      chart_axis_set_num_font(axis, NewFont(AxisColour()));
      chart_axis_set_name_font(axis, NewFont(TitleColour()));
    }
  }

  const GraphDef& g_;
  const ChartPlan& plan_;
  const ChartSource& source_;
  bool colour_;
  lxw_chart* chart_ = nullptr;
  int seriesAdded_ = 0;
  // The library copies what it is given; these only need to outlive each call. Deques keep
  // the addresses handed out while more are added.
  std::deque<std::string> texts_;
  std::deque<lxw_chart_line> lines_;
  std::deque<lxw_chart_fill> fills_;
  std::deque<lxw_chart_pattern> patterns_;
  std::deque<lxw_chart_font> fonts_;
};

}  // namespace

lxw_chart* BuildChart(lxw_workbook* workbook, const GraphDef& g, const ChartPlan& plan,
                      const ChartSource& source) {
  ChartBuilder builder(workbook, g, plan, source);
  return builder.Build();
}
