// The 10-byte extended real: one rounding to the nearest double, checked against the
// machine's own conversion where long double is that format.
#include "util/real80.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "support/release3_builder.h"

namespace {

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

double Convert(uint64_t mantissa, uint16_t exponentWord) {
  std::array<uint8_t, 10> b = ExtendedBytes(mantissa, exponentWord);
  return Real80ToDouble(b.data());
}

TEST(Real80Test, DoublesComeBackExactly) {
  // clang-format off
  const double values[] = {
      0.0, -0.0, 1.0, -1.0, 0.1, -2.5, 1e300, -1e-300, 123456.789,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
      std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0),
  };
  // clang-format on
  for (double v : values) {
    std::array<uint8_t, 10> b = ExtendedBytes(v);
    EXPECT_EQ(Bits(Real80ToDouble(b.data())), Bits(v)) << std::hexfloat << v;
  }
}

TEST(Real80Test, RoundsOnceToNearestEven) {
  const uint64_t one = 1ULL << 63;
  const uint64_t half = 1ULL << 10;  // half a double's last place at exponent 0
  struct Case {
    uint64_t Mantissa;
    uint16_t Exponent;
    double Expected;
  };
  const double up = std::nextafter(1.0, 2.0);
  // clang-format off
  const Case cases[] = {
      {one | (half - 1), 0x3FFF, 1.0},                    // below half: down
      {one | half, 0x3FFF, 1.0},                          // a tie: to the even 1.0
      {one | (half + 1), 0x3FFF, up},                     // above half: up
      {one | (3 * half), 0x3FFF, std::nextafter(up, 2.0)},  // a tie from an odd last bit: up
      {~0ULL, 0x3FFF, 2.0},                               // carries into the exponent
      {one, 0x3FFF + 1024, INFINITY},                     // beyond the doubles
      {~0ULL, 0x3FFF + 1023, INFINITY},                   // rounds up past the largest
      {one, 0x3FFF - 1074, std::numeric_limits<double>::denorm_min()},
      {one, 0x3FFF - 1075, 0.0},                          // half the smallest: the even 0
      {one | 1, 0x3FFF - 1075, std::numeric_limits<double>::denorm_min()},
      {one, 0x3FFF - 2000, 0.0},
      {one, 0, 0.0},                                      // the extended's own denormals
      {0, 0x3FFF, 0.0},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(Convert(c.Mantissa, c.Exponent)), Bits(c.Expected))
        << std::hex << c.Mantissa << " " << c.Exponent;
    EXPECT_EQ(Bits(Convert(c.Mantissa, c.Exponent | 0x8000)), Bits(-c.Expected));
  }
}

TEST(Real80Test, TopExponentGivesInfinityOrNaN) {
  EXPECT_EQ(Convert(1ULL << 63, 0x7FFF), INFINITY);
  EXPECT_EQ(Convert(1ULL << 63, 0xFFFF), -INFINITY);
  EXPECT_TRUE(std::isnan(Convert((1ULL << 63) | 1, 0x7FFF)));
  EXPECT_TRUE(std::isnan(Convert(0xC0ULL << 56, 0xFFFF)));
}

#if LDBL_MANT_DIG == 64
TEST(Real80Test, AgreesWithTheMachinesConversion) {
  std::mt19937_64 random(80);
  for (int i = 0; i < 200000; ++i) {
    uint64_t mantissa = random() | (1ULL << 63);  // normal numbers: the integer bit set
    uint16_t exponent = static_cast<uint16_t>(random() % 0x7FFF) | (random() & 1 ? 0x8000 : 0);
    if (i % 4 == 0) exponent = static_cast<uint16_t>(0x3FFF - 1100 + random() % 2200);
    std::array<uint8_t, 10> b = ExtendedBytes(mantissa, exponent);
    long double machine = 0;
    std::memcpy(&machine, b.data(), b.size());
    EXPECT_EQ(Bits(Real80ToDouble(b.data())), Bits(static_cast<double>(machine)))
        << std::hex << mantissa << " " << exponent;
  }
}
#endif

}  // namespace
