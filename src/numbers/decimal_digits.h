// The exact value of a single, as sixteen significant decimal digits.
#pragma once

namespace veltrano {

// A magnitude written as 0.d1 d2 ... dn times 10 to the power `exponent`.
// Zero has the one digit "0" and exponent 1.
struct DecimalDigits {
  static constexpr int kMostDigits = 16;
  char digits[kMostDigits + 1];  // d1 ... dn, '0'..'9', no trailing zeros, NUL-terminated
  int count;                     // n, 1 to 16
  int exponent;                  // places before the point
};

// Rounds the exact value of |value| to sixteen significant digits (correctly
// rounded, ties to even) and drops the trailing zeros. `value` must be finite.
DecimalDigits sixteen_digits(float value);

}  // namespace veltrano
