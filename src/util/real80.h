// The 10-byte extended real of 1-2-3 release 3 and later files (the x87 format).
#pragma once

#include <cstdint>

constexpr int Real80Bytes = 10;

// The value of bytes 0-7 (the mantissa with its explicit integer bit, low byte first) and
// bytes 8-9 (sign bit and 15-bit exponent), rounded once to the nearest double (ties to
// even). Exponent 7FFFh gives an infinity (mantissa 2^63) or a NaN.
double Real80ToDouble(const uint8_t bytes[Real80Bytes]);

// The exponent word of bytes 8-9, sign bit included.
inline uint16_t Real80ExponentWord(const uint8_t bytes[Real80Bytes]) {
  return static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
}
