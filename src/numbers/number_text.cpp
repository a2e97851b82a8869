#include "numbers/number_text.h"

#include <string_view>

#include "numbers/decimal_digits.h"

namespace veltrano {

namespace {

// Seven significant digits, half up on the eighth digit alone.
struct SevenDigits {
  char digits[8];
  int count;     // 1 to 7, no trailing zeros
  int exponent;  // as in DecimalDigits: 0.d1...dn x 10^exponent
};

SevenDigits round_to_seven(const DecimalDigits& sixteen) {
  SevenDigits out{};
  out.exponent = sixteen.exponent;
  for (int i = 0; i < 7; ++i) out.digits[i] = i < sixteen.count ? sixteen.digits[i] : '0';
  int kept = 7;
  if (sixteen.count > 7 && sixteen.digits[7] >= '5') {
    // Carry leftward; a digit that passes 9 is dropped from the end.
    while (kept > 0 && out.digits[kept - 1] == '9') --kept;
    if (kept == 0) {
      out.digits[0] = '1';
      kept = 1;
      ++out.exponent;
    } else {
      ++out.digits[kept - 1];
    }
  }
  while (kept > 1 && out.digits[kept - 1] == '0') --kept;
  out.count = kept;
  return out;
}

}  // namespace

void append_exponent(std::string& text, int exponent) {
  text += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) text += static_cast<char>('0' + magnitude / 100);
  text += static_cast<char>('0' + magnitude / 10 % 10);
  text += static_cast<char>('0' + magnitude % 10);
}

std::string plain_number_text(float value) {
  std::string text;
  text.reserve(14);
  append_plain_number_text(text, value, true);
  return text;
}

void append_plain_number_text(std::string& text, float value, bool sign_position) {
  if (value == 0.0f) {  // negative zero too
    text += sign_position ? " 0" : "0";
    return;
  }
  if (value < 0.0f)
    text += '-';
  else if (sign_position)
    text += ' ';

  const SevenDigits rounded = round_to_seven(sixteen_digits(value));
  const int n = rounded.count;
  const int q = rounded.exponent - n;  // the value is d1...dn x 10^q
  const std::string_view digits(rounded.digits, static_cast<size_t>(n));

  if (q >= -7 && q + n <= 7) {
    const int k = q + n;  // digits before the point
    if (k >= n) {
      text += digits;
      text.append(static_cast<size_t>(k - n), '0');
    } else if (k > 0) {
      text += digits.substr(0, static_cast<size_t>(k));
      text += '.';
      text += digits.substr(static_cast<size_t>(k));
    } else {
      text += '.';
      text.append(static_cast<size_t>(-k), '0');
      text += digits;
    }
    return;
  }
  text += digits[0];
  if (n > 1) {
    text += '.';
    text += digits.substr(1);
  }
  text += 'E';
  append_exponent(text, q + n - 1);
}

}  // namespace veltrano
