// NA, ERR and a string formula's mark: the values of a worksheet's 8-byte doubles that are not
// numbers.
#pragma once

#include <cstdint>
#include <cstring>

// The stored double's bits.
inline uint64_t DoubleBits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// NA: sign 1, exponent 7FFh, fraction 0. Every other value that is not finite (ERR, a
// string formula's mark, other NaNs and infinities) the spreadsheets show as ERR.
inline bool IsNotAvailableValue(double value) {
  constexpr uint64_t NotAvailableBits = 0xFFF0000000000000ULL;
  return DoubleBits(value) == NotAvailableBits;
}
