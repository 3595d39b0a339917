// A small picture in PC colours for the tests of the terminal forms.
#include "support/known_bitmap.h"

std::vector<uint8_t> KnownBitmap() {
  constexpr int Width = KnownBitmapWidth;
  std::vector<uint8_t> pixels(KnownBitmapWidth * KnownBitmapHeight, 0);
  for (int i = 0; i < KnownBitmapHeight; ++i) pixels[i * Width + i * 2] = 15;
  for (int x = 0; x < Width; ++x) pixels[20 * Width + x] = 14;
  for (int y = 4; y < 12; ++y) {
    for (int x = 40; x < 56; ++x) pixels[y * Width + x] = 4;
  }
  for (int y = 0; y < KnownBitmapHeight; ++y) pixels[y * Width + 60] = 9;
  return pixels;
}
