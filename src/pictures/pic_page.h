// The page a PIC picture is drawn on: wide and high enough for all the picture holds.
#pragma once

#include "pictures/pic_reader.h"

// The page, in page units from the origin, y up.
struct PicPage {
  int Width = PicPageWidth;
  int Height = PicPageHeight;
};

// Axis by axis, the largest of the header's extent, our own writer's page and what the
// records draw (their points, and the boxes of their texts), so nothing drawn lies beyond
// the page's right or top edge. Other programs' files say 3199 x 2310 and draw up to it; our
// own say the same and draw on 3400 x 2300, so the header alone cannot be the page.
PicPage PicPageOf(const PicDrawing& drawing);
