#include "console/decimal_digits.h"

#include <charconv>
#include <cmath>

namespace veltrano {

DecimalDigits sixteen_digits(float value) {
  DecimalDigits out{};
  const double magnitude = std::fabs(static_cast<double>(value));  // exact widening
  if (magnitude == 0.0) {
    out.digits[0] = '0';
    out.count = 1;
    out.exponent = 1;
    return out;
  }
  // "d.ddddddddddddddde[+-]xx": the library rounds the exact binary value correctly.
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15);
  const char* p = text;
  out.digits[0] = *p++;
  ++p;  // the point
  for (int i = 1; i < 16; ++i) out.digits[i] = *p++;
  ++p;  // 'e'
  const bool negative_exponent = *p++ == '-';
  int exponent = 0;
  while (p < result.ptr) exponent = exponent * 10 + (*p++ - '0');
  out.exponent = (negative_exponent ? -exponent : exponent) + 1;
  int count = 16;
  while (count > 1 && out.digits[count - 1] == '0') --count;
  out.digits[count] = '\0';
  out.count = count;
  return out;
}

}  // namespace veltrano
