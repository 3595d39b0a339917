// PIC pictures drawn as SVG, from the operations the PIC reader gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/pic_files.h"
#include "pictures/pic_reader.h"

struct PicRenderResult {
  std::string Svg;      // the picture as far as the records could be read
  std::string Problem;  // empty, or what stopped the reading, with its byte offset
};

// Draws every record of a PIC file (its whole bytes) as an SVG document. A damaged file
// still gives the picture drawn up to the damage, and a Problem that names it.
PicRenderResult RenderPicToSvg(const std::vector<uint8_t>& pic);

// The SVG colour of a PIC colour code 0-15.
std::string PicColourToSvg(int colour);

// The default output of a PIC file: the same path with the extension .svg.
std::string SvgPathFor(const std::string& picPath);

// Writes the SVG picture of a PIC file's bytes to svgPath.
PicConversion WritePicAsSvg(const std::vector<uint8_t>& pic, const std::string& svgPath);
