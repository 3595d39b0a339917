// A graphics screen as a terminal image: kitty, iTerm2 or sixel sequences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/graphics_form.h"

namespace host {

// The bytes that draw the picture (PC colours 0..15, row by row) at the cursor in a pixel
// form, covering columns x rows cells of cellWidth x cellHeight pixels; empty for the other
// forms and when there is nothing to draw or no room. Kitty and iTerm2 are sent the picture's
// own pixels as a PNG and scale it to the cells themselves; sixel has no such scaling and is
// sent the picture at the cells' size in pixels.
std::string PixelPicture(GraphicsForm form, const std::vector<uint8_t>& pixels, int width,
                         int height, int columns, int rows, int cellWidth, int cellHeight);

// The parts of PixelPicture, for tests.
std::string KittyImage(const std::string& png, int columns, int rows);
std::string ItermImage(const std::string& png, int columns, int rows);
// width x height pixels of PC colours 0..15 as sixels, every pixel painted in its EGA colour.
std::string SixelImage(const std::vector<uint8_t>& pixels, int width, int height);
std::string Base64(const std::string& bytes);

}  // namespace host
