// The numeric rules every calculation follows: values are stored as singles,
// worked out in an intermediate type with a 64-bit significand, and rounded to
// single precision only when stored.
#pragma once

#include <cmath>
#include <limits>

namespace veltrano {

// Partial results of one expression. The x87 extended format gives exactly the
// 64-bit significand, rounded to nearest with ties to even.
using Intermediate = long double;
static_assert(std::numeric_limits<Intermediate>::digits == 64,
              "intermediate values need a 64-bit significand");
static_assert(std::numeric_limits<float>::is_iec559, "values are IEEE 754 singles");

// Rounding toward minus infinity, exact on the intermediate value.
inline Intermediate floor_of(Intermediate value) { return std::floor(value); }

// Ten raised to a whole exponent; exact wherever the result fits the significand.
Intermediate ten_to_the_power(float exponent);

// Rounds an intermediate result to single precision, as when it is stored.
// Beyond the single range the result is an infinity, said here rather than
// left to an out-of-range conversion.
inline float store(Intermediate value) {
  constexpr Intermediate kOverflow = 0x1.ffffffp127L;  // 2^128 x (1 - 2^-25)
  if (std::fabs(value) >= kOverflow)
    return std::copysign(std::numeric_limits<float>::infinity(),
                         static_cast<float>(value > 0 ? 1 : -1));
  return static_cast<float>(value);
}

}  // namespace veltrano
