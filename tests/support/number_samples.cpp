// Numbers that test decimal rounding: random values and hairs around rounding boundaries.
#include "support/number_samples.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "util/real48.h"

namespace {

constexpr int HairSteps = 2;  // binary places either side of a midpoint

// A double with a random 52-bit fraction and a decimal exponent of -40..40: the portable
// part of the generator (distributions differ between libraries, engines do not).
double RandomValue(std::mt19937_64& random) {
  uint64_t bits = random();
  double fraction = 1.0 + static_cast<double>(bits >> 12) / 4503599627370496.0;
  int exponent = static_cast<int>(random() % 81) - 40;
  double value = fraction * std::pow(10.0, exponent);
  return (bits & 1) != 0 ? -value : value;
}

void AddHairsAround(double midpoint, std::vector<double>& out) {
  double below = midpoint;
  double above = midpoint;
  out.push_back(midpoint);
  for (int step = 0; step < HairSteps; ++step) {
    below = std::nextafter(below, 0.0);
    above = std::nextafter(above, HUGE_VAL);
    out.push_back(below);
    out.push_back(above);
  }
}

}  // namespace

std::vector<double> RoundingSamples(std::size_t randomCount) {
  std::mt19937_64 random(0x1234);
  std::vector<double> out;
  for (std::size_t i = 0; i < randomCount; ++i) {
    double value = RandomValue(random);
    out.push_back(i % 2 == 0 ? NearestReal48(value) : value);
  }
  for (std::size_t i = 0; i < randomCount / 10; ++i) {
    // 11 digits d.dddddddddd and a 5 behind them, at a random decimal exponent.
    uint64_t digits = 10000000000u + random() % 90000000000u;
    int exponent = static_cast<int>(random() % 61) - 30;
    double midpoint = (static_cast<double>(digits) * 10 + 5) * std::pow(10.0, exponent - 11);
    AddHairsAround(midpoint, out);
  }
  for (int numerator = 1; numerator < 400; numerator += 2) {
    for (int shift : {1, 2, 3, 5, 8, 13}) out.push_back(std::ldexp(numerator, -shift));
    out.push_back(numerator * 5e10 + 0.5);  // halves at the 12th digit
  }
  return out;
}
