// Any PIC file as an SVG picture: pic2svg FILE.PIC [OUT.SVG].
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "batch/pic_to_svg.h"

namespace {

// Exit codes a script can test.
constexpr int Converted = 0;
constexpr int ConvertedWithProblem = 1;  // the picture up to the damage was still written
constexpr int NotConverted = 2;

// PIC files are a few kilobytes; anything this large is not one.
constexpr std::uintmax_t LargestPicFile = 16 * 1024 * 1024;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    bool exists = std::filesystem::exists(path, code);
    error = "cannot read " + path + (exists ? ": not a file" : ": no such file");
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code || size > LargestPicFile) {
    error = "cannot read " + path + (code ? ": " + code.message() : ": too large for a PIC file");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code code;
  return std::filesystem::equivalent(a, b, code) && !code;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws a PIC picture as an SVG file.\n"
               "Exit codes: 0 converted, 1 the file is damaged (the picture up to the damage "
               "is written), 2 nothing written."};
  std::string picPath;
  std::string svgPath;
  app.add_option("FILE.PIC", picPath, "the PIC file to draw")->required();
  app.add_option("OUT.SVG", svgPath, "the SVG file to write (default: FILE.svg beside the input)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? Converted : NotConverted;
  }
  if (svgPath.empty()) svgPath = SvgPathFor(picPath);

  std::string error;
  std::vector<uint8_t> pic;
  if (!ReadWholeFile(picPath, pic, error)) {
    std::cerr << "pic2svg: " << error << "\n";
    return NotConverted;
  }
  if (IsSameFile(picPath, svgPath)) {
    std::cerr << "pic2svg: " << svgPath << " is the input file; name another output\n";
    return NotConverted;
  }
  PicRenderResult result = RenderPicToSvg(pic);
  if (!WriteWholeFile(svgPath, result.Svg, error)) {
    std::cerr << "pic2svg: " << error << "\n";
    return NotConverted;
  }
  if (!result.Problem.empty()) {
    std::cerr << "pic2svg: " << picPath << ": " << result.Problem << "; the picture up to there is in "
              << svgPath << "\n";
    return ConvertedWithProblem;
  }
  return Converted;
}
