#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/float_bits.h"

namespace veltrano {
namespace {

TEST(PlainNumberText, Table) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.3f, " .3"},
      {5.3f, " 5.3"},
      {12.0f, " 12"},
      {45.3f, " 45.3"},
      {60.0f, " 60"},
      {1.05f, " 1.05"},
      {123.456f, " 123.456"},
      {-1234.5f, "-1234.5"},
      {0.01f, " .01"},  // held below 1/100: the rounding carries through seven nines
      {0.001f, " .001"},
      {0.00001f, " .00001"},
      {0.0000001f, " .0000001"},  // last digit seven places after the point
      {0.00000015f, " 1.5E-07"},  // eighth place: exponent form
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {1000000.0f, " 1000000"},
      {9999999.0f, " 9999999"},  // seven digits before the point
      {10000000.0f, " 1E+07"},   // eight
      {-10000000.0f, "-1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {12345675.0f, " 1.234568E+07"},  // eighth digit 5 rounds up
      {1234567.5f, " 1234568"},
      {16666666.0f, " 1.666667E+07"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {9999999.5f, " 1E+07"},  // carry out of all seven digits
      {-0.0000001f, "-.0000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(plain_number_text(c.value), c.text) << c.value;
}

// ---- An independent, slow, exact reference -------------------------------

// Decimal digits of |value|'s exact binary fraction, as 0.S x 10^exponent.
struct ExactDecimal {
  std::string digits;
  int exponent;
};

ExactDecimal exact_decimal(float value) {
  const uint32_t bits = bits_of(value);
  const int biased = static_cast<int>(bits >> 23 & 0xff);
  uint32_t mantissa = bits & 0x7fffff;
  int power_of_two = biased == 0 ? -149 : biased - 150;
  if (biased != 0) mantissa |= 0x800000;
  // Big integer in base 10^9, least significant limb first.
  std::vector<uint64_t> limbs{mantissa};
  const auto multiply = [&](uint64_t factor) {
    uint64_t carry = 0;
    for (uint64_t& limb : limbs) {
      const uint64_t product = limb * factor + carry;
      limb = product % 1000000000;
      carry = product / 1000000000;
    }
    if (carry) limbs.push_back(carry);
  };
  int shift = 0;  // the value is the integer divided by 10^shift
  if (power_of_two >= 0) {
    for (int i = 0; i < power_of_two; ++i) multiply(2);
  } else {
    for (int i = 0; i < -power_of_two; ++i) multiply(5);
    shift = -power_of_two;
  }
  std::string text = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    text += std::string(9 - part.size(), '0') + part;
  }
  return {text, static_cast<int>(text.size()) - shift};
}

// Adds one to a digit string; true when it grows a digit.
bool increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

std::string reference_plain_text(float value) {
  if (value == 0.0f) return " 0";
  ExactDecimal exact = exact_decimal(value);
  // Sixteen digits, to nearest, ties to even.
  std::string d = exact.digits;
  if (d.size() > 16) {
    const std::string rest = d.substr(16);
    d.resize(16);
    const bool above_half =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool tie = rest[0] == '5' && !above_half;
    if (above_half || (tie && (d.back() - '0') % 2 == 1)) {
      if (increment(d)) {
        d.pop_back();
        ++exact.exponent;
      }
    }
  }
  d.resize(16, '0');
  // Seven digits, half up on the eighth.
  std::string seven = d.substr(0, 7);
  if (d[7] >= '5' && increment(seven)) {
    seven.pop_back();
    ++exact.exponent;
  }
  while (seven.size() > 1 && seven.back() == '0') seven.pop_back();
  // Write the value out in full and decide by digit counts.
  const int before_point = exact.exponent;
  const int after_point = static_cast<int>(seven.size()) - before_point;
  std::string body;
  if (before_point <= 7 && after_point <= 7) {
    if (before_point >= static_cast<int>(seven.size())) {
      body = seven + std::string(static_cast<size_t>(before_point) - seven.size(), '0');
    } else if (before_point > 0) {
      body = seven.substr(0, static_cast<size_t>(before_point)) + "." +
             seven.substr(static_cast<size_t>(before_point));
    } else {
      body.assign(1, '.');
      body.append(static_cast<size_t>(-before_point), '0');
      body.append(seven);
    }
  } else {
    const int x = before_point - 1;
    const std::string magnitude = std::to_string(std::abs(x));
    body.assign(1, seven[0]);
    if (seven.size() > 1) body.append(".").append(seven, 1);
    body.append(x < 0 ? "E-" : "E+").append(magnitude.size() < 2 ? "0" : "").append(magnitude);
  }
  body.insert(body.begin(), value < 0 ? '-' : ' ');
  return body;
}

TEST(PlainNumberText, MatchesExactReferenceOverRandomSingles) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<uint32_t> any_bits;
  int checked = 0;
  int wrong = 0;
  const auto check = [&](uint32_t bits) {
    const float value = float_of_bits(bits);
    if (!std::isfinite(value) || wrong >= 5) return;  // five mismatches tell enough
    ++checked;
    const std::string text = plain_number_text(value);
    const std::string expected = reference_plain_text(value);
    if (text == expected) return;
    ++wrong;
    ADD_FAILURE() << "bits " << std::hex << bits << ": " << text << " instead of " << expected;
  };
  for (int i = 0; i < 20000; ++i) check(any_bits(random));     // every exponent, both signs
  for (uint32_t i = 0; i < 2000; ++i) check(i);                // smallest subnormals
  for (uint32_t i = 0; i < 2000; ++i) check(0x7f7fffffu - i);  // largest singles
  for (int i = 0; i < 5000; ++i) {                             // the everyday range: 1e-3 to 1e7
    check(bits_of(std::uniform_real_distribution<float>(-1e7f, 1e7f)(random)));
    check(bits_of(std::uniform_real_distribution<float>(0.001f, 1.0f)(random)));
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, 30000);
}

}  // namespace
}  // namespace veltrano
