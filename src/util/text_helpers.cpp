// Text and number helpers shared by every room.
#include "util/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "util/decimal_digits.h"
#include "util/real48.h"

std::string SpaceFill(MaxTextLength, ' ');

namespace {

constexpr int LettersPerColumnDigit = 26;
constexpr int MaxColumnLetters = 2;
constexpr double PlainUpperLimit = 1000000.0;
constexpr double PlainLowerLimit = 1E-6;  // compared as the nearest Real48 holds it
constexpr int PlainSignificantDigits = 11;
constexpr int PlainDecimals = 11;
constexpr int ScientificSignificantDigits = 10;
constexpr double SafeRoundLimit = 32767.0;

// The decimal digits of |x| (x finite, not 0) rounded half away from zero to count
// significant digits; exponent is that of the first digit (x = d.ddd * 10^exponent).
std::string RoundedDigits(double x, int count, int& exponent) {
  RoundedDecimal r = RoundHalfAway(x, count);
  exponent = r.Exponent;
  return std::string(r.Digits.data(), r.Count);
}

// The column's one or two letters into out; returns the end of what it wrote.
char* PutColumnLetters(int column, char* out) {
  int q = column / LettersPerColumnDigit;
  int r = column % LettersPerColumnDigit;
  if (q != 0) *out++ = static_cast<char>(64 + q);
  *out++ = static_cast<char>(65 + r);
  return out;
}

void DropTrailing(std::string& s, char ch) {
  while (!s.empty() && s.back() == ch) s.pop_back();
}

std::string ScientificText(double x) {
  int exponent = 0;
  std::string digits = RoundedDigits(x, ScientificSignificantDigits, exponent);
  std::string mantissa = (x < 0 ? "-" : " ") + digits.substr(0, 1) + "." + digits.substr(1);
  int shown = std::abs(exponent);
  std::string exponentPart = {'E', exponent < 0 ? '-' : '+'};
  if (shown < 10) exponentPart += '0';
  exponentPart += std::to_string(shown);
  DropTrailing(mantissa, '0');
  DropTrailing(mantissa, '.');
  return mantissa + exponentPart;
}

std::string PlainText(double x) {
  int exponent = 0;
  std::string digits = RoundedDigits(x, PlainSignificantDigits, exponent);
  // Fewer digits when 11 decimals end before the 11th significant digit.
  int kept = std::min(PlainSignificantDigits, exponent + 1 + PlainDecimals);
  if (kept < PlainSignificantDigits) digits = RoundedDigits(x, kept, exponent);
  std::string whole;
  std::string fraction;
  if (exponent >= 0) {
    whole = digits.substr(0, std::min<std::size_t>(exponent + 1, digits.size()));
    whole.resize(exponent + 1, '0');
    if (static_cast<std::size_t>(exponent + 1) < digits.size())
      fraction = digits.substr(exponent + 1);
  } else {
    whole = "0";
    fraction = std::string(-exponent - 1, '0') + digits;
  }
  std::string text = (x < 0 ? "-" : "") + whole + "." + fraction;
  DropTrailing(text, '0');
  DropTrailing(text, '.');
  return text;
}

}  // namespace

void ResetTextHelpers() { SpaceFill.assign(MaxTextLength, ' '); }

std::string CutText(const std::string& s, std::size_t max) {
  return s.size() > max ? s.substr(0, max) : s;
}

std::string WithTrailingBackslash(const std::string& dir) {
  if (!dir.empty() && dir.back() == '\\') return CutText(dir);
  return CutText(dir, MaxTextLength - 1) + "\\";
}

void UpperCaseText(std::string& s) {
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
}

void RemoveBlanks(std::string& s) { s.erase(std::remove(s.begin(), s.end(), ' '), s.end()); }

void CleanName(std::string& s) {
  RemoveBlanks(s);
  UpperCaseText(s);
}

void SwapInts(int16_t& a, int16_t& b) { std::swap(a, b); }

void OrderPair(int16_t& a, int16_t& b) {
  if (a > b) SwapInts(a, b);
}

std::string IntToText(int16_t n) { return std::to_string(n); }

std::string DropFirstChar(const std::string& s) { return s.empty() ? s : s.substr(1); }

std::string ColumnLetters(int column) {
  char letters[MaxColumnLetters];
  return std::string(letters, PutColumnLetters(column, letters));
}

std::string CellName(int row, int column, bool absoluteColumn, bool absoluteRow) {
  // The program's own names are of 16-bit rows, and wrap as its arithmetic does.
  if (!absoluteColumn && !absoluteRow && row >= INT16_MIN && row <= INT16_MAX) {
    char name[MaxCellNameChars];
    return std::string(name, CellNameChars(static_cast<int16_t>(row), column, name));
  }
  return (absoluteColumn ? "$" : "") + ColumnLetters(column) + (absoluteRow ? "$" : "") +
         std::to_string(row + 1);
}

bool ReadCellName(const std::string& text, std::size_t& pos, int& row, int& column,
                  int maxRowDigits) {
  std::size_t at = pos;
  int letters = 0, col = 0;
  while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
    if (++letters > MaxColumnLetters) return false;
    col = col * 26 + (std::toupper(static_cast<unsigned char>(text[at++])) - 'A' + 1);
  }
  int digits = 0, number = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    if (++digits > maxRowDigits) return false;
    number = number * 10 + (text[at++] - '0');
  }
  if (letters == 0 || digits == 0 || number == 0) return false;
  row = number - 1;
  column = col - 1;
  pos = at;
  return true;
}

std::size_t CellNameChars(int16_t row, int column, char* out) {
  char* end = PutColumnLetters(column, out);
  end = std::to_chars(end, out + MaxCellNameChars, static_cast<int16_t>(row + 1)).ptr;
  return static_cast<std::size_t>(end - out);
}

std::string RepeatChar(char ch, int n) {
  return std::string(std::clamp(n, 0, static_cast<int>(MaxTextLength)), ch);
}

std::string PadText(const std::string& s, int width) {
  std::size_t field = static_cast<std::size_t>(std::abs(static_cast<long long>(width)));
  if (s.size() > field) return CutText(s.substr(0, field));
  std::size_t count = field - s.size();
  std::string padding = SpaceFill.substr(0, count);
  padding.resize(count, ' ');
  return CutText(width >= 0 ? s + padding : padding + s);
}

int LastNotChar(const std::string& s, char ch) {
  int i = static_cast<int>(s.size());
  while (i > 0 && s[i - 1] == ch) --i;
  return i;
}

std::string RealToText(double x) {
  // The argument is a 6-byte real: anything else (NaN, infinities) becomes one first.
  x = NearestReal48(x);
  double magnitude = std::fabs(x);
  if (magnitude > PlainUpperLimit || magnitude < NearestReal48(PlainLowerLimit)) {
    if (x == 0) return "0";
    return ScientificText(x);
  }
  return PlainText(x);
}

int16_t SafeRound(double r) {
  if (!(std::fabs(r) < SafeRoundLimit)) return 0;
  return static_cast<int16_t>(std::round(r));
}
