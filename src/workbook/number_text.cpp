// A double as the shortest decimal text that reads back as the same double, in every reader.
#include "workbook/number_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t MaxLength = 40;  // "-1.23456789012345678901e-308" and room to spare
constexpr int SafeDigits = 17;
constexpr int ExactDigits = 21;    // nearer the double than half a long double's step
constexpr int MaxExactPower = 27;  // 5^27 still fits a long double's 64-bit mantissa
constexpr uint64_t MaxDigits = 1000000000000000000;  // 10^18: one more digit still fits
constexpr long double Margin = 0x1p-60L;  // 8 to 16 steps of a long double, 1/128 of a double's

// 10^0 .. 10^27, each exact in a long double.
constexpr std::array<long double, MaxExactPower + 1> PowersOfTen = [] {
  std::array<long double, MaxExactPower + 1> powers{};
  powers[0] = 1;
  for (int k = 1; k <= MaxExactPower; ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The decimal text as digits m and exponent k (m times 10^k), in one pass; false when its
// digits do not fit m (a whole number past 10^18 is written with all its digits).
bool Decompose(const char* p, const char* end, uint64_t& m, int& k) {
  m = 0;
  k = 0;
  const char* point = nullptr;
  if (p != end && *p == '-') ++p;
  for (; p != end && *p != 'e'; ++p) {
    if (*p == '.') {
      point = p;
    } else if (m < MaxDigits) {
      m = m * 10 + static_cast<uint64_t>(*p - '0');  // leading zeros add nothing
    } else {
      return false;
    }
  }
  if (point != nullptr) k -= static_cast<int>(p - point - 1);
  if (p == end) return true;
  ++p;  // the "e" of "1e+20", "-3.5e-07"
  bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  int exponent = 0;
  std::from_chars(p, end, exponent);
  k += negative ? -exponent : exponent;
  return true;
}

// What a long-double reader makes of the text, rounded to a double, is value again, and
// would be if it were a little off. The exact powers of ten let one correctly rounded
// operation stand for strtold where they reach.
bool LongDoubleReadsBack(const char* text, const char* end, double value) {
  uint64_t m = 0;
  int k = 0;
  long double read = 0;
  if (Decompose(text, end, m, k) && k >= -MaxExactPower && k <= MaxExactPower) {
    long double digits = static_cast<long double>(m);
    read = k < 0 ? digits / PowersOfTen[-k] : digits * PowersOfTen[k];
    if (value < 0) read = -read;
  } else {
    read = std::strtold(std::string(text, end).c_str(), nullptr);
  }
  // Its own texts of the number (21 digits) must round to the double too: a margin of a few
  // long-double steps keeps the text clear of the middle between two doubles.
  return static_cast<double>(read) == value && static_cast<double>(read * (1 + Margin)) == value &&
         static_cast<double>(read * (1 - Margin)) == value;
}

}  // namespace

void AppendNumberText(std::string& out, double value) {
  char text[MaxLength];
  char* end = std::to_chars(text, text + sizeof text, value).ptr;
  if (!LongDoubleReadsBack(text, end, value)) {
    end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, SafeDigits).ptr;
    if (!LongDoubleReadsBack(text, end, value)) {
      end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, ExactDigits)
                .ptr;
    }
  }
  out.append(text, end);
}
