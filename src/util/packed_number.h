// The packed numbers of 1-2-3 release 3 and later files: 2-byte and 4-byte forms.
#pragma once

#include <cstdint>

// The 2-byte form: bit 0 clear, a 15-bit signed integer above it; bit 0 set, a 12-bit
// signed mantissa (bits 4-15) times the scale bits 1-3 choose.
double SmallPackedToDouble(uint16_t word);

// The 4-byte form: a 26-bit magnitude (bits 6-31), bit 5 the sign, bit 4 divide rather
// than multiply, bits 0-3 the power of ten.
double PackedToDouble(uint32_t word);
