// Reading a single-precision number from a typed answer.
#pragma once

#include <cstdint>
#include <string_view>

#include "numbers/reading.h"

namespace veltrano {

// Why a typed answer is no number, or that it is one.
enum class NumberStatus { kAccepted, kOverflow, kTypeMismatch, kRedo };

// What the screen says of a refused answer before its "Redo from start":
// "Overflow", "Type mismatch". Nothing for kRedo, which has the redo alone, nor
// for kAccepted.
std::string_view number_status_text(NumberStatus status);

using NumberAnswer = Reading<float, NumberStatus>;

// Decimal numbers with blanks, signs, a point and E or D exponents; &H, &O and &
// whole numbers; an optional type mark (! # % & @). An empty answer reads 0.
NumberAnswer convert_number(std::string_view answer);

// Whether the number an answer that convert_number accepts lies below `bound`,
// compared as written, before the rounding to single precision: "59.999999999"
// lies below 60, though its single is 60.
bool written_below(std::string_view answer, uint32_t bound);

}  // namespace veltrano
