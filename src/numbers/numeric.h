// The numeric rules every calculation follows: values are stored as singles,
// worked out in an intermediate type with a 64-bit significand, and rounded to
// single precision only when stored.
#pragma once

#include <cstdint>

namespace veltrano {

// Partial results of one expression: sign, 64-bit significand and 15-bit
// exponent in the layout of the x86-64 extended format, so that every
// platform gives the answers that hardware gives. Each operation is exact,
// then rounded to a 64-bit significand, to nearest with ties to even; zeros
// keep their sign, tiny results go subnormal and huge ones infinite, as there.
// Integer arithmetic only: no host floating point is used for the results.
class Intermediate {
 public:
  // The 80-bit layout: sign bit and biased exponent, then the significand with
  // its explicit integer bit.
  struct Encoding {
    uint16_t sign_exponent;
    uint64_t significand;
    bool operator==(const Encoding&) const = default;
  };

  constexpr Intermediate() : Intermediate(Encoding{0, 0}) {}
  // Exact: every single is an intermediate value. Implicit, so that a constant
  // in a formula reads as it is written.
  Intermediate(float value);  // NOLINT(google-explicit-constructor)
  static constexpr Intermediate from_encoding(Encoding e) { return Intermediate(e); }
  constexpr Encoding encoding() const { return {sign_exponent_, significand_}; }

  friend Intermediate operator+(Intermediate a, Intermediate b);
  friend Intermediate operator-(Intermediate a, Intermediate b);
  friend Intermediate operator*(Intermediate a, Intermediate b);
  friend Intermediate operator/(Intermediate a, Intermediate b);
  Intermediate operator-() const {
    return Intermediate(Encoding{static_cast<uint16_t>(sign_exponent_ ^ 0x8000), significand_});
  }
  Intermediate& operator*=(Intermediate b) { return *this = *this * b; }

  // Exact comparisons: -0 equals +0, and nothing compares with a NaN.
  friend bool operator==(Intermediate a, Intermediate b);
  friend bool operator<(Intermediate a, Intermediate b);
  friend bool operator!=(Intermediate a, Intermediate b) { return !(a == b); }
  friend bool operator>(Intermediate a, Intermediate b) { return b < a; }
  friend bool operator<=(Intermediate a, Intermediate b) { return a < b || a == b; }
  friend bool operator>=(Intermediate a, Intermediate b) { return b < a || a == b; }

  bool is_nan() const;
  bool is_infinite() const;

 private:
  constexpr explicit Intermediate(Encoding e)
      : significand_(e.significand), sign_exponent_(e.sign_exponent) {}

  uint64_t significand_;
  uint16_t sign_exponent_;

  friend Intermediate floor_of(Intermediate value);
  friend float store(Intermediate value);
};

// Rounding toward minus infinity, exact on the intermediate value.
Intermediate floor_of(Intermediate value);

// Ten raised to a whole exponent by repeated multiplication: exact wherever
// the result fits the significand (up to 10^27), so 1 and 0 give exactly 10
// and 1. A fraction in the exponent is dropped (the calculations pass only 1).
Intermediate ten_to_the_power(float exponent);

// Rounds an intermediate result to single precision, as when it is stored:
// to nearest with ties to even, an infinity beyond the single range.
float store(Intermediate value);

}  // namespace veltrano
