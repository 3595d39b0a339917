// How the PC text screen looks on a terminal: attribute colours and video attributes, cursor.
#include "host/attribute_map.h"

#include <array>

namespace host {

namespace {

// PC colour order black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::array<uint8_t, 8> AnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t ForegroundBits = 0x07;
constexpr uint8_t IntensityBit = 0x08;
constexpr int BackgroundShift = 4;
constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t MonoUnderlineForeground = 1;
constexpr uint8_t LightGrey = 7;

constexpr uint16_t CursorOffBit = 0x2000;
constexpr int BlockStartLine = 2;

}  // namespace

uint8_t AnsiColourOf(uint8_t pcColour) {
  return static_cast<uint8_t>(AnsiOfPc[pcColour & ForegroundBits] | (pcColour & IntensityBit));
}

CellLook LookOfAttribute(uint8_t attr, bool monochrome) {
  const uint8_t foreground = attr & ForegroundBits;
  const uint8_t background = (attr >> BackgroundShift) & ForegroundBits;
  CellLook look;
  look.Bright = (attr & IntensityBit) != 0;
  look.Blink = (attr & BlinkBit) != 0;
  if (!monochrome) {
    look.Foreground = AnsiOfPc[foreground];
    look.Background = AnsiOfPc[background];
    return look;
  }
  look.Foreground = AnsiOfPc[LightGrey];
  look.Background = 0;
  if (foreground == 0 && background == 0) {
    look.Blank = true;
    look.Bright = false;
    look.Blink = false;
  } else if (foreground == 0) {
    look.Reverse = true;
    look.Bright = false;
  } else if (foreground == MonoUnderlineForeground && background == 0) {
    look.Underline = true;
  }
  return look;
}

int CursorVisibility(uint16_t shape) {
  if ((shape & CursorOffBit) != 0) return 0;
  const int startLine = (shape >> 8) & 0x1F;
  return startLine <= BlockStartLine ? 2 : 1;
}

}  // namespace host
