// Numbers as the workbook's texts: shortest, exact for a double reader and a long-double one.
#include "workbook/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

std::string TextOf(double value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

double DoubleOf(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberText, ShortestWhereEveryReaderBringsItBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {0.12999999999999998, "0.12999999999999998"},  // %.16G would give 0.13
      {-2.5, "-2.5"},
      {123456, "123456"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1e20, "1e+20"},
      {123456789012345670000.0, "123456789012345667584"},  // whole numbers: every digit
      {-3.5e-7, "-3.5e-07"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      // The shortest texts of these lie so near the middle between two doubles that a
      // long-double reader lands on the other side: 17 digits bring them back.
      {452.7499043742325, "452.74990437423247"},
      {-672.636196068017, "-672.63619606801694"},
      {381.654554133245, "381.65455413324497"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.value), c.text) << c.text;
}

TEST(NumberText, RandomDoublesComeBackBitForBitInDoubleAndLongDouble) {
  std::mt19937_64 random(22);
  int longer = 0;
  constexpr int Count = 200000;
  for (int n = 0; n < Count; ++n) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    std::string text = TextOf(value);
    ASSERT_TRUE(SameBits(DoubleOf(text), value)) << text;
    ASSERT_TRUE(SameBits(static_cast<double>(std::strtold(text.c_str(), nullptr)), value)) << text;
    char shortest[40];
    if (text.size() >
        static_cast<std::size_t>(std::to_chars(shortest, shortest + sizeof shortest, value).ptr -
                                 shortest)) {
      ++longer;
    }
  }
  EXPECT_LT(longer, Count / 100) << "texts longer than the shortest: " << longer;
}

}  // namespace
