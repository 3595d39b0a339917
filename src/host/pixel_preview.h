// A graphics screen shrunk to terminal cells: two pixels a cell, stacked (half blocks).
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// The most pixels a picture made for the terminal may have: well beyond any terminal's screen.
constexpr int64_t MaxPicturePixels = int64_t{1} << 26;

// The picture that fits a terminal of columns x rows cells.
struct PreviewSize {
  int Columns = 0;  // cells across, one picture pixel each
  int Rows = 0;     // cells down, two picture pixels each
};

// The largest 4:3 picture (a PC monitor's shape, whatever the adapter's resolution) that fits
// columns x rows cells of about 1:2, each cell showing two square picture pixels.
PreviewSize FitPreview(int columns, int rows);

// The largest 4:3 picture, in whole cells, that fits columns x rows cells of cellWidth x
// cellHeight pixels each (a cell of one picture pixel a cell for the symbol and image forms).
PreviewSize FitPicture(int columns, int rows, int cellWidth, int cellHeight);

// Shrinks width x height pixels (colour index 0..15, row by row; 0 the background) to
// outWidth x outHeight. An output pixel takes the colour most of its block's inked pixels
// have, so that one-pixel lines and text stay visible; only a block without ink is 0.
// A pixel vector shorter than width x height counts as background where it is missing.
std::vector<uint8_t> ShrinkPixels(const std::vector<uint8_t>& pixels, int width, int height,
                                  int outWidth, int outHeight);

}  // namespace host
