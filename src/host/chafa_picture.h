// A graphics screen made into terminal output by libchafa: symbol cells, or an image sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/graphics_form.h"

namespace host {

// One cell of the symbol form, in PC colours 0..15.
struct SymbolCell {
  char32_t Glyph = U' ';
  uint8_t Foreground = 0;
  uint8_t Background = 0;
  bool operator==(const SymbolCell&) const = default;
};

// The picture of width x height pixels (PC colours 0..15, row by row) as columns x rows
// cells of block and line symbols, row by row.
std::vector<SymbolCell> SymbolPicture(const std::vector<uint8_t>& pixels, int width, int height,
                                      int columns, int rows);

// The bytes that draw the picture at the cursor in a pixel form (kitty, iTerm2 or sixel),
// covering columns x rows cells of cellWidth x cellHeight pixels; empty for the other forms.
std::string PixelPicture(GraphicsForm form, const std::vector<uint8_t>& pixels, int width,
                         int height, int columns, int rows, int cellWidth, int cellHeight);

}  // namespace host
