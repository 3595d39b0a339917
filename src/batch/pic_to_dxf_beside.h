// wks2pic --dxf: the DXF drawing of a PIC file just written, beside it.
#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

struct DxfBesidePic {
  std::string Shown;    // the drawing's path as the command prints it, or empty: not written
  std::string Problem;  // empty, or what went wrong, for the graph's message
};

// Writes NAME.dxf beside the PIC file picHost (DOS name picFileName) from its bytes, read
// back by the caller (nullptr: they could not be, for readError). displayFolder is the
// output folder as the user gave it; a drawing that would replace worksheet is not written.
DxfBesidePic WriteDxfBesidePic(const std::vector<uint8_t>* pic, const std::string& readError,
                               const std::filesystem::path& picHost, const std::string& picFileName,
                               const std::string& displayFolder, const std::string& worksheet);
