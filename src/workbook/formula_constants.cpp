// Constants as today's formula text writes them.
#include "workbook/formula_constants.h"

#include <charconv>
#include <cmath>

// Turns doubles and texts into formula constants; zero and sizes from 1e-5 to below 1e15 get plain
// digits, so 0.5 stays 0.5 while 1e15 becomes 1E+15.
std::string NumberText(double value) {
  char buf[400];
  double size = std::fabs(value);
  bool plain = size == 0 || (size >= 1e-5 && size < 1e15);
  auto result = std::to_chars(buf, buf + sizeof buf, value,
                              plain ? std::chars_format::fixed : std::chars_format::scientific);
  std::string text(buf, result.ptr);
  for (char& ch : text) {
    if (ch == 'e') ch = 'E';
  }
  return text;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    // The text a"b comes out as "a""b".
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}
