// The packed numbers of 1-2-3 release 3 and later files: 2-byte and 4-byte forms.
#include "util/packed_number.h"

namespace {

// The scale of each selector: a factor, or a divisor where the factor is a fraction, so
// that one rounding gives the nearest double.
struct Scale {
  double Factor;
  bool Divide;
};

constexpr Scale SmallScales[8] = {{5000, false}, {500, false},  {20, true}, {200, true},
                                  {2000, true},  {20000, true}, {16, true}, {64, true}};

constexpr double PowersOfTen[16] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

double SmallPackedToDouble(uint16_t word) {
  int16_t signedWord = static_cast<int16_t>(word);
  if ((word & 1) == 0) return signedWord >> 1;
  int mantissa = signedWord >> 4;
  const Scale& scale = SmallScales[(word >> 1) & 7];
  return scale.Divide ? mantissa / scale.Factor : mantissa * scale.Factor;
}

double PackedToDouble(uint32_t word) {
  double magnitude = static_cast<double>(word >> 6);
  double power = PowersOfTen[word & 15];
  double value = (word & 0x10) != 0 ? magnitude / power : magnitude * power;
  return (word & 0x20) != 0 ? -value : value;
}
