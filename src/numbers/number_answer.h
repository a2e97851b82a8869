// Reading a single-precision number from a typed answer.
#pragma once

#include <cstddef>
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

// What a number may be written with. A typed answer takes all of its forms; a
// plain number, a field of a file, is digits with at most one point and at
// least one digit, and an optional exponent ("e" or "E", an optional sign, at
// least one digit), without a sign or blanks: a sign is its reader's to take.
struct NumberSyntax {
  bool typed_answer = false;    // everything convert_number takes; the rest is for plain numbers
  bool fraction = true;         // digits after a point
  bool exponent = true;         // an exponent
  bool comma_is_point = false;  // "," for the point too
  // The value is the number written times ten to this, shifted as written
  // before any rounding: -3 reads milliseconds as seconds.
  int power_of_ten = 0;
};

constexpr NumberSyntax kTypedAnswer{.typed_answer = true};

// A number as written, before any rounding: its first 19 significant digits as
// a whole number, times ten to `scale`.
struct WrittenDecimal {
  uint64_t significand = 0;
  int scale = 0;
  bool negative = false;
};

// A number read from the start of a text as far as it goes, as from_chars
// reads one: the value, or why it is none, and where the reading stopped.
struct NumberRead {
  NumberStatus status = NumberStatus::kRedo;  // kRedo: no number there at all
  float value = 0.0f;                         // when accepted
  size_t end = 0;          // where the reading stopped; a typed answer's blanks after it read too
  WrittenDecimal written;  // a decimal number's digits as written
  bool based = false;      // a typed answer's &H, &O or & number
};

// The number at the start of `text`, read by `syntax`, with the rules of a
// typed answer for its value: 19 significant digits, rounded once to double
// precision and once to single.
NumberRead read_number(std::string_view text, const NumberSyntax& syntax);

// Whether a number read (accepted) lies below `bound`, compared as written,
// before the rounding to single precision: "59.999999999" lies below 60,
// though its single is 60.
bool written_below(const NumberRead& number, uint32_t bound);
// The same for an answer that convert_number accepts.
bool written_below(std::string_view answer, uint32_t bound);

}  // namespace veltrano
