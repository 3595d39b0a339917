// An adapter's picture outside the PC: the adapter's name, the colours and the pixel shape.
#include "host/adapter_picture.h"

#include <numeric>

namespace host {

namespace {

constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t MonitorWidthUnits = 4;
constexpr uint32_t MonitorHeightUnits = 3;

}  // namespace

const std::array<uint32_t, 16> EgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string AdapterName(pc::VideoMode mode) {
  switch (mode) {
    case pc::VideoMode::Cga640x200: return "cga";
    case pc::VideoMode::Hercules720x348: return "hercules";
    case pc::VideoMode::Att640x400: return "att";
    case pc::VideoMode::Ega640x350: return "ega";
    case pc::VideoMode::Planar640x480: return "640x480";
    case pc::VideoMode::Planar752x400: return "752x400";
    case pc::VideoMode::Text80x25: return "";
  }
  return "";
}

bool IsOneBitMode(pc::VideoMode mode) {
  return mode == pc::VideoMode::Cga640x200 || mode == pc::VideoMode::Hercules720x348 ||
         mode == pc::VideoMode::Att640x400;
}

std::vector<uint32_t> FilePalette(pc::VideoMode mode) {
  if (IsOneBitMode(mode)) return {Black, White};
  return {EgaColours.begin(), EgaColours.end()};
}

// A pixel is (4 / width) units wide and (3 / height) units tall, so there are width / 4
// pixels to a unit across and height / 3 down.
PixelShape PixelShapeOf(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const uint32_t across = static_cast<uint32_t>(width) * MonitorHeightUnits;
  const uint32_t down = static_cast<uint32_t>(height) * MonitorWidthUnits;
  const uint32_t common = std::gcd(across, down);
  return {across / common, down / common};
}

}  // namespace host
