#include "numbers/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace veltrano {
namespace {

TEST(SixteenDigits, ExactValueOfTheSingle) {
  struct Case {
    float value;
    // No sign and no trailing zeros, so 1.0f gives just "1".
    const char* digits;
    // The point stands before the first digit: 45.3f is 0.4529999923706055 x 10^2, and 0.5f has
    // exponent 0. Zero is the digit "0" with exponent 1.
    int exponent;
  };
  const Case cases[] = {
      {0.0f, "0", 1},
      {5.3f, "5300000190734863", 1},   // 5.30000019073486328125
      {-5.3f, "5300000190734863", 1},  // the magnitude
      {45.3f, "4529999923706055", 2},
      {0.01f, "9999999776482582", -2},
      {1.0f, "1", 1},
      {0.5f, "5", 0},
      {12345678.0f, "12345678", 8},
      {std::numeric_limits<float>::max(), "3402823466385289", 39},
      {std::numeric_limits<float>::denorm_min(), "1401298464324817", -44},
      // Exactly half a unit of the sixteenth digit: ties to even.
      {std::bit_cast<float>(0x44f7058bu), "1976173217773438", 4},  // 1976.1732177734375
      {std::bit_cast<float>(0x4383f7b2u), "2639351196289062", 3},  // 263.93511962890625
      {0x1p127f, "1701411834604692", 39},    // 2^127, from the largest multiplications
      {0x1p-126f, "1175494350822288", -37},  // the smallest normal
  };
  for (const Case& c : cases) {
    const DecimalDigits d = sixteen_digits(c.value);
    EXPECT_EQ(std::string(d.digits), c.digits) << c.value;
    // The count follows the shortened text: 8 for 12345678.0f, not 16.
    EXPECT_EQ(d.count, static_cast<int>(std::string(c.digits).size())) << c.value;
    EXPECT_EQ(d.exponent, c.exponent) << c.value;
  }
}

// Every exponent, with fractions at random, against the C library's sixteen
// significant digits of the same exact value (a single is exact as a double;
// ties to even there too).
TEST(SixteenDigits, AsTheCLibraryRoundsTheExactValue) {
  std::mt19937 random(16);
  for (uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (int n = 0; n < 300; ++n) {
      const uint32_t fraction = n == 0   ? 0
                                : n == 1 ? 0x7fffffu
                                         : static_cast<uint32_t>(random()) & 0x7fffffu;
      const float value = std::bit_cast<float>(exponent << 23 | fraction);
      if (value == 0.0f) continue;
      char text[32];
      std::snprintf(text, sizeof text, "%.15e", static_cast<double>(value));
      std::string digits = std::string(1, text[0]) + std::string(text + 2, 15);
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
      const DecimalDigits d = sixteen_digits(value);
      ASSERT_EQ(std::string(d.digits), digits) << text;
      ASSERT_EQ(d.exponent, std::atoi(text + 18) + 1) << text;
    }
  }
}

}  // namespace
}  // namespace veltrano
