// Little-endian words of the files we read (worksheets, PIC files), from their bytes.
#pragma once

#include <cstdint>

// The 16-bit word whose low byte is b[0].
inline uint16_t LittleEndianWord(const uint8_t* b) {
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// The same word read as a signed number (two's complement).
inline int16_t LittleEndianInt16(const uint8_t* b) {
  return static_cast<int16_t>(LittleEndianWord(b));
}
