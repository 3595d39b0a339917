// The 6-byte real: conversions between its bytes and IEEE doubles.
#include "util/real48.h"

#include <bit>
#include <cmath>

namespace {

constexpr int MinExponent = 1 - Real48ExponentBias;    // -128: exponent byte 1
constexpr int MaxExponent = 255 - Real48ExponentBias;  // 126: exponent byte 255
constexpr uint64_t FractionMask = (uint64_t{1} << Real48FractionBits) - 1;

Real48 Pack(bool negative, int exponent, uint64_t fraction) {
  Real48 r;
  r.Bytes[0] = static_cast<uint8_t>(exponent + Real48ExponentBias);
  for (int i = 0; i < 5; ++i) r.Bytes[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
  if (negative) r.Bytes[5] |= 0x80;
  return r;
}

constexpr int DroppedFractionBits = 52 - Real48FractionBits;
constexpr uint64_t DroppedBits = (uint64_t{1} << DroppedFractionBits) - 1;

constexpr int ZeroOrSubnormalExponent = -1023;  // what ExponentOf gives zero and subnormals

Real48 Largest(bool negative) { return Pack(negative, MaxExponent, FractionMask); }

// Splits a finite non-zero double into sign, unbiased exponent and 52-bit fraction.
void Split(double v, bool& negative, int& exponent, uint64_t& fraction52) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  negative = (bits >> 63) != 0;
  exponent = ExponentOf(bits);
  fraction52 = bits & ((uint64_t{1} << 52) - 1);
  if (exponent == ZeroOrSubnormalExponent) {  // subnormal: normalise
    int shift = 0;
    while ((fraction52 & (uint64_t{1} << 52)) == 0) {
      fraction52 <<= 1;
      ++shift;
    }
    fraction52 &= (uint64_t{1} << 52) - 1;
    exponent = -1022 - shift;
  }
}

Real48 FromDouble(double v, bool round) {
  if (std::isnan(v) || v == 0.0) return Real48{};
  if (std::isinf(v)) return Largest(v < 0);
  bool negative;
  int exponent;
  uint64_t fraction52;
  Split(v, negative, exponent, fraction52);
  uint64_t fraction = fraction52 >> DroppedFractionBits;
  if (round && (fraction52 >> (DroppedFractionBits - 1)) & 1) {
    ++fraction;
    if (fraction > FractionMask) {
      fraction = 0;
      ++exponent;
    }
  }
  if (exponent > MaxExponent) return Largest(negative);
  if (exponent < MinExponent) return Real48{};
  return Pack(negative, exponent, fraction);
}

}  // namespace

double Real48ToDouble(const Real48& r) {
  if (r.Bytes[0] == 0) return 0.0;
  uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= uint64_t{r.Bytes[1 + i]} << (8 * i);
  bool negative = (fraction >> Real48FractionBits) & 1;
  fraction &= FractionMask;
  double mantissa = 1.0 + std::ldexp(static_cast<double>(fraction), -Real48FractionBits);
  double value = std::ldexp(mantissa, r.Bytes[0] - Real48ExponentBias);
  return negative ? -value : value;
}

Real48 Real48FromDouble(double v) { return FromDouble(v, true); }

Real48 Real48FromDoubleTruncated(double v) { return FromDouble(v, false); }

double TruncatedReal48Value(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  const int exponent = ExponentOf(bits);
  if (exponent < MinExponent) return 0.0;  // zero, subnormal, or below the range
  // Saturation, infinities and NaN are rare enough for the general way.
  if (exponent > MaxExponent) return Real48ToDouble(Real48FromDoubleTruncated(v));
  return std::bit_cast<double>(bits & ~DroppedBits);
}

// The graph arithmetic rounds every intermediate result this way. Adding half of the last
// kept bit to the magnitude's bits rounds half away from zero and carries into the exponent.
double NearestReal48(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  const int exponent = ExponentOf(bits);
  if (exponent < MinExponent || exponent >= MaxExponent) {
    return Real48ToDouble(Real48FromDouble(v));
  }
  return std::bit_cast<double>((bits + (uint64_t{1} << (DroppedFractionBits - 1))) & ~DroppedBits);
}
