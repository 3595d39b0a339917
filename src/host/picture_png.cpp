// An adapter's picture as a PNG file: one file pixel per adapter pixel, a fixed colour table.
#include "host/picture_png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/adapter_picture.h"

namespace host {

namespace {

constexpr int OneBitDepth = 1;
constexpr int PlanarDepth = 4;
constexpr int OneBitColours = 2;
constexpr int PlanarColours = 16;
constexpr int PixelsPerByte = 8;

// Packs each row's palette indices into whole bytes, leftmost pixel in the high bits.
std::vector<std::vector<png_byte>> PackedRows(const pc::Display& display, int width, int height,
                                              int depth) {
  const bool oneBit = depth == OneBitDepth;
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height));
  const size_t rowBytes = (static_cast<size_t>(width) * depth + PixelsPerByte - 1) / PixelsPerByte;
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte>& row = rows[static_cast<size_t>(y)];
    row.assign(rowBytes, 0);
    for (int x = 0; x < width; ++x) {
      const uint8_t pixel = display.Pixels[static_cast<size_t>(y) * display.Width + x];
      const int index = oneBit ? (pixel != 0 ? 1 : 0) : (pixel & (PlanarColours - 1));
      const int bit = x * depth;
      const int shift = PixelsPerByte - depth - bit % PixelsPerByte;
      row[static_cast<size_t>(bit / PixelsPerByte)] |= static_cast<png_byte>(index << shift);
    }
  }
  return rows;
}

std::vector<png_color> PaletteOf(pc::VideoMode mode, int colours) {
  std::vector<png_color> palette;
  for (int i = 0; i < colours; ++i) {
    const uint32_t rgb = FileColourOf(mode, static_cast<uint8_t>(i));
    palette.push_back({static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                       static_cast<png_byte>(rgb)});
  }
  return palette;
}

// libpng reports its errors by a long jump out of the writing calls: nothing with a
// destructor may live between setjmp and the end of the writing.
bool WritePng(std::FILE* file, const pc::Display& display, int width, int height, int depth,
              const std::vector<png_color>& palette, std::vector<png_bytep>& rowPointers,
              std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "the PNG library refused the picture";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  const PixelShape shape = PixelShapeOf(display.Width, display.Height);
  png_set_pHYs(png, info, shape.AcrossPerUnit, shape.DownPerUnit, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  png_write_image(png, rowPointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WritePicturePng(const pc::Display& display, int width, int height,
                            const std::string& path) {
  if (display.Mode == pc::VideoMode::Text80x25) return "the display shows no picture";
  width = std::min(width, display.Width);
  height = std::min(height, display.Height);
  if (width <= 0 || height <= 0 ||
      display.Pixels.size() < static_cast<size_t>(display.Width) * display.Height) {
    return "the display shows no picture";
  }
  const bool oneBit = IsOneBitMode(display.Mode);
  const int depth = oneBit ? OneBitDepth : PlanarDepth;
  const std::vector<png_color> palette = PaletteOf(display.Mode, oneBit ? OneBitColours : PlanarColours);
  std::vector<std::vector<png_byte>> rows = PackedRows(display, width, height, depth);
  std::vector<png_bytep> rowPointers;
  for (std::vector<png_byte>& row : rows) rowPointers.push_back(row.data());

  // Written under a scratch name and renamed, so a failure never leaves half a file.
  const std::string scratch = path + ".part";
  std::FILE* file = std::fopen(scratch.c_str(), "wb");
  if (file == nullptr) return std::strerror(errno);
  std::string error;
  bool written = WritePng(file, display, width, height, depth, palette, rowPointers, error);
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = std::strerror(errno);
  }
  if (written && std::rename(scratch.c_str(), path.c_str()) != 0) {
    written = false;
    error = std::strerror(errno);
  }
  if (!written) std::remove(scratch.c_str());
  return written ? "" : error;
}

}  // namespace host
