// PNG files read back for tests: size, pixels as 0xRRGGBB, the pHYs chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngFile {
  bool Read = false;  // the file was a PNG libpng could read
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // 0xRRGGBB, row by row
  uint32_t AcrossPerUnit = 0;    // pHYs; 0 when the file has none
  uint32_t DownPerUnit = 0;
};

PngFile ReadPngFile(const std::string& path);

// Compares the PNG at path with the golden PNG (a path under the source tree) pixel for
// pixel; with PLOTGEN_UPDATE_GOLDEN=1 the golden file is replaced by it instead.
void ExpectSamePngPixels(const std::string& path, const std::string& goldenRelative);
