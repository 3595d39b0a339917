// Where a PIC text lies on the page: the anchor codes and the size words, read once for
// every picture writer.
#include "pictures/pic_text_layout.h"

#include <cstdlib>

namespace {

// The widest a character may be for its height: the proportion of the program's own cell
// (40 x 60, and 60 x 90 for titles).
//
// Our own files give the advance in the first size word and the cell height in the second.
// Other programs' titles say 140 x 120, yet a 33-character title of theirs stays on its
// 3200-wide page, so there the first word cannot be the advance. The reading taken: the
// second word is always the height, and the first the advance only up to this proportion
// of the height (140 x 120 draws 80 a character). Our own sizes all lie within it.
constexpr double WidestAdvancePerHeight = 2.0 / 3.0;

// Where the anchor point lies on the text's box, as fractions of its length and height.
struct BoxFraction {
  double Along;  // from the start of the text (or from the left of the page box)
  double Up;     // from the bottom of the box
};

// Anchor codes 0 to 4, read from other programs' files (legend labels, titles, axis labels
// and a rotated axis title): the point in the text's own frame, turning with the text.
// A rotated 02 (12h) therefore hangs to the right of its point, glyphs facing inward.
constexpr BoxFraction TextFrameAnchors[] = {
    {0.5, 0.5},  // 0: centred
    {0.0, 0.5},  // 1: the text begins at the point, vertically centred
    {0.5, 1.0},  // 2: centred, hanging below the point
    {1.0, 0.5},  // 3: the text ends at the point, vertically centred
    {0.5, 0.0},  // 4: centred, standing above the point
};
constexpr int TextFrameAnchorCount = 5;

// Anchor codes 5 to 8: a corner of the box as it lies on the page, whatever the turn. Our
// own writer uses 5 (horizontal: the point a quarter of a character below the top-left of
// the screen glyphs) and 17h (rotated: where the screen starts the first character, at the
// bottom left); 6 and 8 are the other two corners.
constexpr BoxFraction PageCornerAnchors[] = {
    {0.0, 1.0},  // 5: top left
    {1.0, 1.0},  // 6: top right
    {0.0, 0.0},  // 7: bottom left
    {1.0, 0.0},  // 8: bottom right
};
constexpr int FirstPageCornerAnchor = 5;
constexpr int PageCornerAnchorCount = 4;

constexpr int QuarterTurn = 90;

// A page-box fraction in the text's own frame after the given quarter turns.
BoxFraction IntoTextFrame(BoxFraction page, int turns) {
  switch (turns) {
    case 1: return {page.Up, 1.0 - page.Along};        // reading upward
    case 2: return {1.0 - page.Along, 1.0 - page.Up};  // upside down
    case 3: return {1.0 - page.Up, page.Along};        // reading downward
    default: return page;
  }
}

BoxFraction AnchorInTextFrame(int anchor, int turns) {
  if (anchor >= 0 && anchor < TextFrameAnchorCount) return TextFrameAnchors[anchor];
  int corner = anchor - FirstPageCornerAnchor;
  if (corner >= 0 && corner < PageCornerAnchorCount) {
    return IntoTextFrame(PageCornerAnchors[corner], turns);
  }
  return TextFrameAnchors[0];  // codes nobody writes: centred
}

// Turns an offset (dx along the text, dy up from it) by the quarter turns.
void Turn(int turns, double dx, double dy, double& x, double& y) {
  switch (turns) {
    case 1:
      x = -dy;
      y = dx;
      break;
    case 2:
      x = -dx;
      y = -dy;
      break;
    case 3:
      x = dy;
      y = -dx;
      break;
    default:
      x = dx;
      y = dy;
      break;
  }
}

}  // namespace

bool LayOutPicText(const PicText& text, PicTextLayout& layout) {
  double width = std::abs(text.SizeWidth);
  double height = std::abs(text.SizeHeight);
  double widest = WidestAdvancePerHeight * height;
  layout.Advance = width < widest ? width : widest;
  if (layout.Advance <= 0 || height <= 0 || text.Bytes.empty()) return false;
  layout.Length = layout.Advance * static_cast<double>(text.Bytes.size());
  layout.FontSize = layout.Advance / PicFontAdvancePerSize;
  layout.Ascent = PicFontAscentPerSize * layout.FontSize;
  layout.Descent = PicFontDescentPerSize * layout.FontSize;
  int turns = text.Turns & 3;
  layout.Degrees = turns * QuarterTurn;
  BoxFraction anchor = AnchorInTextFrame(text.Anchor, turns);
  layout.Along = anchor.Along;
  layout.Up = anchor.Up;
  layout.AnchorX = text.At.X;
  layout.AnchorY = text.At.Y;
  // From the anchor to the start of the baseline, in the text's frame, then on the page: a
  // text that hangs from its point starts there with the tops of its letters, one that
  // stands on it ends there with its descenders, so the letters stay inside the text's cell.
  double dx = -anchor.Along * layout.Length;
  double dy = layout.Descent - anchor.Up * (layout.Descent + layout.Ascent);
  double x = 0;
  double y = 0;
  Turn(turns, dx, dy, x, y);
  layout.BaselineX = layout.AnchorX + x;
  layout.BaselineY = layout.AnchorY + y;
  Turn(turns, 0, dy, x, y);
  layout.AlignX = layout.AnchorX + x;
  layout.AlignY = layout.AnchorY + y;
  return true;
}

std::array<PicTextCorner, 4> PicTextBox(const PicTextLayout& layout) {
  int turns = layout.Degrees / QuarterTurn;
  std::array<PicTextCorner, 4> corners;
  const double along[] = {0, layout.Length, layout.Length, 0};
  const double up[] = {-layout.Descent, -layout.Descent, layout.Ascent, layout.Ascent};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    double x = 0;
    double y = 0;
    Turn(turns, along[i], up[i], x, y);
    corners[i] = {layout.BaselineX + x, layout.BaselineY + y};
  }
  return corners;
}
