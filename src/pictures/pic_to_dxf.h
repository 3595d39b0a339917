// PIC pictures written as DXF drawings (R2000, millimetres, y up), from the operations the
// PIC reader gives: layers TEXT and COLOUR_n, polylines, solid hatches and texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/pic_files.h"

// One PIC page unit in the drawing's millimetres.
constexpr double DxfMillimetresPerPicUnit = 0.1;

// Writes the DXF drawing of a PIC file's bytes to dxfPath. A damaged file still gives the
// drawing up to the damage, and a Problem that names it.
PicConversion WritePicAsDxf(const std::vector<uint8_t>& pic, const std::string& dxfPath);

// The AutoCAD colour index (ACI) of a PIC colour code 0-15.
int PicColourToAci(int colour);

// The layer of everything but texts drawn in a PIC colour: "COLOUR_2".
std::string DxfColourLayer(int colour);
