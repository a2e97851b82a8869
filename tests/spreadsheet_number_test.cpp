#include "numbers/spreadsheet_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The value as the field rounds it, worked out apart from the program's own
// digits: the C library's sixteen significant digits of the exact value (a
// single is exact as a double; ties to even), then half up at the field's
// last decimal, every digit before the point written.
std::string rounded_apart(float value, const MaskField& field) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15e", static_cast<double>(std::fabs(value)));
  const int before_point = value == 0.0f ? 1 : std::atoi(std::strchr(text, 'e') + 1) + 1;
  // Every digit from the first place before the point on, zeros around.
  std::string digits(static_cast<size_t>(std::max(-before_point, 0)), '0');
  digits += text[0];
  if (value != 0.0f) digits.append(text + 2, 15);
  digits.append(60, '0');
  const size_t integers = static_cast<size_t>(std::max(before_point, 0));
  std::string kept = digits.substr(0, integers + static_cast<size_t>(field.decimals));
  if (digits[kept.size()] >= '5') {
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  const size_t point = kept.size() - static_cast<size_t>(field.decimals);
  std::string out = value < 0.0f ? "-" : "";
  out += point == 0 ? "0" : kept.substr(0, point);
  if (field.has_point) out.append(".").append(kept, point);
  return out;
}

TEST(SpreadsheetNumber, AnyValueAsTheFieldRoundsItWorkedOutApart) {
  std::mt19937 random(27);
  for (const char* mask : {"###.##", "#.###", "#.##", "####"}) {
    const MaskField field = only_field(mask);
    for (int n = 0; n < 20'000; ++n) {
      uint32_t bits = static_cast<uint32_t>(random());
      // Half of them near the screen's own sizes, 2^-17 to 2^22.
      if (n % 2 == 0) bits = (bits & 0x807fffffu) | (static_cast<uint32_t>(110 + n % 40) << 23);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
      ASSERT_EQ(spreadsheet_number(value, field), rounded_apart(value, field))
          << value << " in " << mask;
    }
  }
}

}  // namespace
}  // namespace veltrano
