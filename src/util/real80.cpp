// The 10-byte extended real of 1-2-3 release 3 and later files (the x87 format).
#include "util/real80.h"

#include <cmath>
#include <limits>

namespace {

constexpr int ExponentBias = 16383;
constexpr int MantissaBits = 64;
constexpr int DoubleBits = 53;
constexpr int LowestDoubleExponent = -1074;  // of the smallest subnormal double's unit
constexpr uint16_t ExponentMask = 0x7FFF;
constexpr uint16_t SignBit = 0x8000;
constexpr uint64_t IntegerBit = 1ULL << 63;

uint64_t MantissaOf(const uint8_t* b) {
  uint64_t m = 0;
  for (int i = 7; i >= 0; --i) m = m << 8 | b[i];
  return m;
}

// m / 2^shift rounded to the nearest integer, ties to even.
uint64_t ShiftRounded(uint64_t m, int shift) {
  if (shift <= 0) return m;
  if (shift > MantissaBits) return 0;                        // below half the smallest unit
  if (shift == MantissaBits) return m > IntegerBit ? 1 : 0;  // half of it is a tie: to 0
  uint64_t kept = m >> shift;
  uint64_t rest = m & ((1ULL << shift) - 1);
  uint64_t half = 1ULL << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  return kept;
}

}  // namespace

double Real80ToDouble(const uint8_t bytes[Real80Bytes]) {
  uint16_t word = Real80ExponentWord(bytes);
  bool negative = (word & SignBit) != 0;
  int exponent = word & ExponentMask;
  uint64_t mantissa = MantissaOf(bytes);
  double magnitude;
  if (exponent == ExponentMask) {
    magnitude = (mantissa & ~IntegerBit) == 0 ? std::numeric_limits<double>::infinity()
                                              : std::numeric_limits<double>::quiet_NaN();
  } else if (mantissa == 0) {
    magnitude = 0;
  } else {
    // value = mantissa * 2^unit; exponent 0 is the denormal range, scaled as exponent 1.
    int unit = (exponent == 0 ? 1 : exponent) - ExponentBias - (MantissaBits - 1);
    int top = unit + (MantissaBits - 1) - __builtin_clzll(mantissa);  // exponent of the top bit
    // Keep 53 significant bits, fewer where the double is subnormal; one rounding.
    int lowestUnit = std::max(top - (DoubleBits - 1), LowestDoubleExponent);
    int shift = lowestUnit - unit;
    uint64_t kept = ShiftRounded(mantissa, shift);
    magnitude = std::ldexp(static_cast<double>(kept), shift > 0 ? lowestUnit : unit);
  }
  return negative ? -magnitude : magnitude;
}
