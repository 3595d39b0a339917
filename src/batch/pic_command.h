// The command line shared by the PIC converters: pic2svg FILE.PIC [OUT.SVG], pic2dxf ...
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pictures/pic_files.h"

// Exit codes a script can test; a command line not understood gives 64 as in every command.
constexpr int PicConverted = 0;
constexpr int PicConvertedWithProblem = 1;  // the picture up to the damage was still written
constexpr int PicNotConverted = 2;

struct PicCommand {
  const char* Name;       // "pic2svg"
  const char* Version;    // "pic2svg 1.00 (PLOTGEN)"
  const char* Purpose;    // the first line of --help
  const char* OutName;    // "OUT.SVG"
  const char* Extension;  // of the default output: ".svg"
  // Writes the picture of a PIC file's bytes to a path.
  PicConversion (*Convert)(const std::vector<uint8_t>& pic, const std::string& outPath);
};

// Runs the command with args (without the program name); returns its exit code.
int RunPicCommand(const PicCommand& command, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err);
