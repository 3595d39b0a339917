// libFuzzer entry: any bytes as a PIC file, drawn as an SVG picture and a DXF drawing.
//
//   pic_fuzzer -max_len=4096 corpus_dir tests/golden/render tests/golden/gfx
// The SVG is made in memory; the DXF goes to one file in memory (/dev/shm when there is one;
// PLOTGEN_FUZZ_DIR names another folder), one per worker process, removed at exit. A picture
// that is not a whole document is a finding too: the process aborts on it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "pictures/pic_to_dxf.h"
#include "pictures/pic_to_svg.h"

namespace {

const std::string SvgEnd = "</svg>\n";

std::string DxfPath() {
  return (FuzzFolderBase() / ("plotgen_pic_fuzz_" + std::to_string(::getpid()) + ".dxf")).string();
}

void RemoveDxf();

const std::string& TheDxfPath() {
  static const std::string path = DxfPath();
  static const bool removedAtExit = std::atexit(RemoveDxf) == 0;
  (void)removedAtExit;
  return path;
}

void RemoveDxf() {
  std::error_code ec;
  std::filesystem::remove(TheDxfPath(), ec);
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> pic(data, data + size);
  PicRenderResult svg = RenderPicToSvg(pic);
  if (!EndsWith(svg.Svg, SvgEnd)) std::abort();
  PicConversion dxf = WritePicAsDxf(pic, TheDxfPath());
  if (!dxf.Written || dxf.Problem != svg.Problem) std::abort();
  return 0;
}
