// The command line shared by the PIC converters: pic2svg FILE.PIC [OUT.SVG], pic2dxf ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/pic_files.h"

// Exit codes a script can test.
constexpr int PicConverted = 0;
constexpr int PicConvertedWithProblem = 1;  // the picture up to the damage was still written
constexpr int PicNotConverted = 2;

struct PicCommand {
  const char* Name;       // "pic2svg"
  const char* Purpose;    // the first line of --help
  const char* OutName;    // "OUT.SVG"
  const char* Extension;  // of the default output: ".svg"
  // Writes the picture of a PIC file's bytes to a path.
  PicConversion (*Convert)(const std::vector<uint8_t>& pic, const std::string& outPath);
};

int RunPicCommand(const PicCommand& command, int argc, char** argv);
