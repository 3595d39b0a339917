// An adapter's picture as a PNG file: one file pixel per adapter pixel, a fixed colour table.
#pragma once

#include <string>

#include "pc/display.h"

// Writes the top-left width x height pixels of a graphics display (at most the whole
// display) to path: a palette PNG with the colours of FilePalette and a pHYs chunk giving
// the shape of the mode's pixels on a 4:3 monitor. The file appears whole or not at all.
// Returns an empty text, or what went wrong.
std::string WritePicturePng(const pc::Display& display, int width, int height,
                            const std::string& path);
