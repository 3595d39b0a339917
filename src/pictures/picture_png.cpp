// An adapter's picture as a PNG file: one file pixel per adapter pixel, a fixed colour table.
#include "pictures/picture_png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/adapter_picture.h"
#include "util/palette_png.h"
#include "util/scratch_file.h"

namespace {

bool WriteBytes(std::FILE* file, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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
  PalettePicture picture = PalettePictureOf(display.Pixels, display.Width, display.Height,
                                            pc::FilePalette(display.Mode));
  picture.Width = width;
  picture.Height = height;
  std::string error;
  const std::string bytes = EncodePalettePng(picture, error);
  if (bytes.empty()) return error;

  // Written under a scratch name and renamed, so a failure never leaves half a file.
  ScratchFile scratch(path);
  if (scratch.Name().empty()) return std::strerror(errno);
  std::FILE* file = std::fopen(scratch.Name().c_str(), "wb");
  if (file == nullptr) return std::strerror(errno);
  bool written = WriteBytes(file, bytes);
  if (!written) error = std::strerror(errno);
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = std::strerror(errno);
  }
  if (written && !scratch.PutInPlace()) {
    written = false;
    error = std::strerror(errno);
  }
  return written ? "" : error;
}
