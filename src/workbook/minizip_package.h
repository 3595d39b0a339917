// A workbook package made of the one libxlsxwriter wrote (the frame) with some of its parts
// written anew by us as streams: minizip copies the frame's other entries as they are,
// without inflating them again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "workbook/byte_sink.h"

struct StreamedPart {
  std::string Name;  // the entry it replaces, "xl/worksheets/sheet1.xml"
  // Writes the part given the frame's own (small) part of that name; false on failure.
  std::function<bool(const std::string& framePart, ByteSink& out)> Write;
};

// Writes the package at outPath: the frame's entries in their order, each streamed part in
// place of the entry of its name. Empty when it is complete, else why not (outPath may then
// hold part of a package).
std::string JoinPackage(const std::string& framePath, const std::string& outPath,
                        const std::vector<StreamedPart>& parts);

// The inflated content of the package's entry name: false when there is none or it cannot be
// read.
bool ReadPackagePart(const std::string& path, const std::string& name, std::string& content);
