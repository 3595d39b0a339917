// PIC files on the host: reading one whole, and naming and writing the pictures made from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole PIC file; false with a message ("cannot read PATH: why") when it cannot.
bool ReadPicFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// The same path with another extension (".svg"): the default name of a picture of a PIC file.
std::string PicPathWithExtension(const std::string& picPath, const std::string& extension);

// True when both paths name one existing file.
bool IsSameFile(const std::string& a, const std::string& b);

// What became of one picture made from a PIC file.
struct PicConversion {
  bool Written = false;  // the picture file was written (whole, or up to the damage)
  std::string Problem;   // empty, or the PIC file's damage, with its byte offset
  std::string Error;     // why the picture file could not be written ("Permission denied")
};

// Writes text as the whole of a file; false when that failed, with why in error.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

// Why the last failed call that set errno failed ("No such file or directory").
std::string LastSystemError();
