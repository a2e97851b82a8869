// Reading a single-precision number from a typed answer.
#pragma once

#include <string_view>

namespace veltrano {

struct NumberAnswer {
  enum class Status { kAccepted, kOverflow, kTypeMismatch, kRedo };
  Status status;
  float value;  // meaningful when accepted
};

// Decimal numbers with blanks, signs, a point and E or D exponents; &H, &O and &
// whole numbers; an optional type mark (! # % & @). An empty answer reads 0.
NumberAnswer convert_number(std::string_view answer);

}  // namespace veltrano
