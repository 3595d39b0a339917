// Decimal digits of a double, rounded half away from zero on its exact value.
#pragma once

#include <array>

constexpr int MaxRoundedDigits = 17;

struct RoundedDecimal {
  std::array<char, MaxRoundedDigits> Digits{};  // Count digits, the first not 0
  int Count = 0;
  int Exponent = 0;  // of the first digit: |x| is about d.ddd x 10^Exponent
};

// The first count (1..17) significant digits of |x|, x finite and not 0, rounded half away
// from zero on the exact binary value, with no printing of the whole decimal expansion.
RoundedDecimal RoundHalfAway(double x, int count);
