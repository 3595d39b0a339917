// An adapter's picture outside the PC: the adapter's name, the colours and the pixel shape.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/display.h"

namespace host {

// The 16 standard EGA colours as 0xRRGGBB, in the PC's colour order.
extern const std::array<uint32_t, 16> EgaColours;

// The word that names the adapter of a graphics mode in file names: "cga", "hercules",
// "att", "ega", "640x480", "752x400"; empty for the text mode.
std::string AdapterName(pc::VideoMode mode);

// The one-bit modes (CGA, Hercules, AT&T) have ink or no ink; the planar ones 16 colours.
bool IsOneBitMode(pc::VideoMode mode);

// The colours a picture file gives the pixel values of mode: in one-bit modes black for 0
// and white for ink; in planar modes the 16 EGA colours.
std::vector<uint32_t> FilePalette(pc::VideoMode mode);

// The shape of one pixel of a width x height picture shown on a 4:3 monitor, as the pixels
// per unit across and down (smallest whole numbers): 640 x 200 gives 12 : 5.
struct PixelShape {
  uint32_t AcrossPerUnit = 1;
  uint32_t DownPerUnit = 1;
};
PixelShape PixelShapeOf(int width, int height);

}  // namespace host
