// Where a PIC text lies on the page: the anchor codes and the size words, read once for
// every picture writer.
#pragma once

#include <array>

#include "pictures/pic_reader.h"

// The texts are drawn in a monospace font whose advance is the PIC cell's advance; these
// are its proportions (DejaVu Sans Mono, the first font the pictures ask for), per unit of
// font size.
constexpr double PicFontAdvancePerSize = 0.6;
constexpr double PicFontAscentPerSize = 1567.0 / 2048.0;  // the tops of its tallest letters
constexpr double PicFontDescentPerSize = 483.0 / 2048.0;  // the bottoms of its descenders
constexpr double PicFontCapHeightPerSize = 1493.0 / 2048.0;

struct PicTextLayout {
  double Advance = 0;   // page units from one character to the next
  double Length = 0;    // Advance times the number of characters
  double FontSize = 0;  // the size at which the font's advance is Advance
  double Ascent = 0;    // page units from the baseline up to the tops of the letters
  double Descent = 0;   // page units from the baseline down to the bottoms of descenders
  int Degrees = 0;      // turned counter-clockwise: 0, 90, 180 or 270
  // Where the anchor point lies on the text's box, in the text's own frame: along the
  // reading direction from its start (0, 0.5 or 1 of Length) and up from the bottom of the
  // letters (0, 0.5 or 1 of Descent + Ascent).
  double Along = 0;
  double Up = 0;
  double AnchorX = 0;  // the anchor point, page units, y up
  double AnchorY = 0;
  double BaselineX = 0;  // where the text's baseline starts, page units, y up
  double BaselineY = 0;
  double AlignX = 0;  // the point of the baseline level with the anchor point, page units, y up
  double AlignY = 0;
};

// Lays out a text; false when it has no size to be drawn at.
bool LayOutPicText(const PicText& text, PicTextLayout& layout);

// The corners of a laid-out text's box on the page (descenders to the tops of the letters),
// in page units, y up.
struct PicTextCorner {
  double X = 0;
  double Y = 0;
};
std::array<PicTextCorner, 4> PicTextBox(const PicTextLayout& layout);
