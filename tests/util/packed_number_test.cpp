// The packed numbers of the later releases' files, each scale and sign.
#include "util/packed_number.h"

#include <gtest/gtest.h>

namespace {

TEST(PackedNumberTest, SmallForms) {
  struct Case {
    uint16_t Word;
    double Expected;
  };
  // clang-format off
  const Case cases[] = {
      {0x0000, 0},       {0x0002, 1},        {0xFFFE, -1},       {0x7FFE, 16383},
      {0x8000, -16384},
      {0x0011 | 0 << 1, 5000},               // mantissa 1, x5000
      {0x0011 | 1 << 1, 500},                // x500
      {0x0031 | 2 << 1, 3 / 20.0},           // mantissa 3, /20
      {0x0011 | 3 << 1, 1 / 200.0},
      {0x0011 | 4 << 1, 1 / 2000.0},
      {0x0011 | 5 << 1, 1 / 20000.0},
      {0x0051 | 6 << 1, 5 / 16.0},
      {0xFFF1 | 7 << 1, -1 / 64.0},          // mantissa -1
      {0x8001 | 2 << 1, -2048 / 20.0},       // the lowest mantissa
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(SmallPackedToDouble(c.Word), c.Expected) << c.Word;
}

TEST(PackedNumberTest, FourByteForms) {
  struct Case {
    uint32_t Word;
    double Expected;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0},
      {5u << 6, 5},
      {5u << 6 | 0x20, -5},
      {5u << 6 | 3, 5000},                   // times 10^3
      {12345u << 6 | 0x10 | 2, 123.45},      // divided by 10^2: the nearest double
      {0x3FFFFFFu << 6 | 0x30 | 15, -67108863 / 1e15},
      {1u << 6 | 15, 1e15},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(PackedToDouble(c.Word), c.Expected) << std::hex << c.Word;
}

}  // namespace
