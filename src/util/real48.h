// The 6-byte real of the worksheet and of all graph arithmetic, with exact IEEE conversions.
#pragma once

#include <array>
#include <cstdint>

// Byte 0: exponent biased by 129 (0 means the value 0). Bytes 1..5: a 39-bit fraction,
// low byte first; bit 7 of byte 5 is the sign.
struct Real48 {
  std::array<uint8_t, 6> Bytes{};
};

constexpr int Real48FractionBits = 39;
constexpr int Real48ExponentBias = 129;

// The unbiased exponent of a double's bits (-1023 for zero and subnormals, 1024 for the rest).
// Inline: the worksheet reader asks it of every number cell.
inline int ExponentOf(uint64_t bits) { return static_cast<int>((bits >> 52) & 0x7FF) - 1023; }

// The exact value of a Real48 as a double (every Real48 is representable).
double Real48ToDouble(const Real48& r);

// The Real48 nearest to v, halves away from zero. Magnitudes beyond the range saturate at
// the largest Real48; magnitudes below the smallest, NaN and zero give 0.
Real48 Real48FromDouble(double v);

// The Real48 whose fraction is v's fraction cut to 39 bits (dropped, not rounded), as the
// worksheet reader converts its doubles. Out-of-range exponents saturate or give 0 as above.
Real48 Real48FromDoubleTruncated(double v);

// Real48ToDouble(Real48FromDoubleTruncated(v)) without building the bytes: the worksheet
// reader converts every number cell of a sheet this way.
double TruncatedReal48Value(double v);

// v as the nearest Real48 would hold it: for constants that the program keeps as 6-byte reals.
double NearestReal48(double v);
