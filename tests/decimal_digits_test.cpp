#include "numbers/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>

namespace veltrano {
namespace {

TEST(SixteenDigits, ExactValueOfTheSingle) {
  struct Case {
    float value;
    const char* digits;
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
    EXPECT_EQ(d.count, static_cast<int>(std::string(c.digits).size())) << c.value;
    EXPECT_EQ(d.exponent, c.exponent) << c.value;
  }
}

}  // namespace
}  // namespace veltrano
