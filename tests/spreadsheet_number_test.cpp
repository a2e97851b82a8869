#include "numbers/spreadsheet_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <tuple>

#include "numbers/mask.h"

namespace veltrano {
namespace {

MaskField only_field(const char* text) { return Mask::fixed(text).fields().front(); }

TEST(SpreadsheetNumber, PlainNumberTextWithoutTheSignPosition) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {45.321f, "45.321"},  // seven significant digits: the single's tail is not shown
      {45.3f, "45.3"},
      {65.3f, "65.3"},
      {45.0f, "45"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.5f, ".5"},
      {-0.5f, "-.5"},
      {-1234.5f, "-1234.5"},
      {9999999.0f, "9999999"},  // the last in fixed notation
      {10000000.0f, "1E+07"},   // the first in exponent notation
      {12345678.0f, "1.234568E+07"},
      {0.00000015f, "1.5E-07"},
  };
  for (const Case& c : cases) EXPECT_EQ(spreadsheet_number(c.value), c.text) << c.value;
}

TEST(SpreadsheetNumber, AFieldsDecimalsEveryDigitAndNoOverflowMark) {
  const MaskField speed = only_field("###.##"), length = only_field("#.###");
  // The value, then its text with the speed's decimals and with the length's.
  const std::tuple<float, const char*, const char*> cases[] = {
      {60.0f, "60.00", "60.000"},
      {0.75f, "0.75", "0.750"},
      {0.0f, "0.00", "0.000"},
      {-0.0f, "0.00", "0.000"},
      {-0.25f, "-0.25", "-0.250"},       // the screen's "-.250": a zero before the point
      {-0.001f, "-0.00", "-0.001"},      // the field keeps the sign of what rounds to zero
      {0.125f, "0.13", "0.125"},         // exact half rounds up
      {2.675f, "2.67", "2.675"},         // held below 2.675
      {12.5f, "12.50", "12.500"},        // "%12.500" on the screen
      {999.996f, "1000.00", "999.996"},  // the carry that overflows the screen's field
      {-99.999f, "-100.00", "-99.999"},
      {99999.9f, "99999.90", "99999.898"},
      {123456.7f, "123456.70", "123456.703"},        // "%0.123E+06" on the screen
      {10000000.0f, "10000000.00", "10000000.000"},  // "% 10.00E+06" on the screen
      {-12345678.0f, "-12345678.00", "-12345678.000"},
      // The widest single: sixteen digits, then zeros.
      {3.4028235e38f, "340282346638528900000000000000000000000.00",
       "340282346638528900000000000000000000000.000"},
      {-3.4028235e38f, "-340282346638528900000000000000000000000.00",
       "-340282346638528900000000000000000000000.000"},
  };
  for (const auto& [value, in_speed, in_length] : cases) {
    EXPECT_EQ(spreadsheet_number(value, speed), in_speed) << value;
    EXPECT_EQ(spreadsheet_number(value, length), in_length) << value;
  }
}

// Where the screen's field holds the number, or marks it with "%" and writes it
// in full, the same digits: nothing but the layout differs.
TEST(SpreadsheetNumber, TheScreensDigitsForAnyValue) {
  std::mt19937 random(27);
  int fitted = 0, marked = 0;
  for (const char* mask : {"###.##", "#.###", "#.##"}) {
    const MaskField field = only_field(mask);
    for (int n = 0; n < 20'000; ++n) {
      uint32_t bits = static_cast<uint32_t>(random());
      if (n % 2 == 0) bits = (bits & 0x807fffffu) | (static_cast<uint32_t>(110 + n % 40) << 23);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
      std::string screen = field_text(value, field);
      const std::string got = spreadsheet_number(value, field);
      if (screen.find('E') != std::string::npos) continue;  // the exponent form has other digits
      if (screen.front() == '%') {
        ++marked;
        screen.erase(0, 1);
      } else {
        ++fitted;
        screen.erase(0, screen.find_first_not_of(' '));
        // The screen's "-.250" and ".25" (a field without a free position): a "0" first.
        if (screen.starts_with("-.")) screen = "-0" + screen.substr(1);
        if (screen.starts_with(".")) screen = "0" + screen;
      }
      ASSERT_EQ(got, screen) << value << " in " << mask;
    }
  }
  EXPECT_GT(fitted, 10'000);
  EXPECT_GT(marked, 1'000);
}

}  // namespace
}  // namespace veltrano
