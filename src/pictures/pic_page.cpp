// The page a PIC picture is drawn on: wide and high enough for all the picture holds.
#include "pictures/pic_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "pictures/pic_text_layout.h"

namespace {

// No PIC word reaches further; a text running past it is cut rather than growing the page
// without bound.
constexpr double LargestPageSide = std::numeric_limits<int16_t>::max();

// The page so far, widened to hold x and y.
void Hold(double x, double y, double& width, double& height) {
  width = std::max(width, std::min(x, LargestPageSide));
  height = std::max(height, std::min(y, LargestPageSide));
}

void HoldOp(const PicOp& op, double& width, double& height) {
  for (const PicPoint& p : op.Points) Hold(p.X, p.Y, width, height);
  if (op.Kind != PicOpKind::Text) return;
  PicTextLayout layout;
  if (!LayOutPicText(op.Text, layout)) return;
  for (const PicTextCorner& corner : PicTextBox(layout)) Hold(corner.X, corner.Y, width, height);
}

}  // namespace

PicPage PicPageOf(const PicDrawing& drawing) {
  double width = PicPageWidth;
  double height = PicPageHeight;
  Hold(drawing.HeaderExtent.X, drawing.HeaderExtent.Y, width, height);
  for (const PicOp& op : drawing.Ops) HoldOp(op, width, height);
  PicPage page;
  page.Width = static_cast<int>(std::ceil(width));
  page.Height = static_cast<int>(std::ceil(height));
  return page;
}
