// A small picture in PC colours for the tests of the terminal forms.
#pragma once

#include <cstdint>
#include <vector>

constexpr int KnownBitmapWidth = 64;
constexpr int KnownBitmapHeight = 32;

// A white diagonal, a yellow line across, a red box and a blue vertical line on black.
std::vector<uint8_t> KnownBitmap();
