// Little-endian words appended to the bytes of a file the tests build.
#pragma once

#include <cstdint>
#include <vector>

inline void AppendLittleEndianWord(std::vector<uint8_t>& b, uint16_t w) {
  b.push_back(static_cast<uint8_t>(w & 0xFF));
  b.push_back(static_cast<uint8_t>(w >> 8));
}
