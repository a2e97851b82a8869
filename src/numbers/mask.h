// Mask formatting: numbers written through fields of "#" with an optional ".".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decimal_digits.h"

namespace veltrano {

struct MaskField {
  size_t start;  // offset of the field's first position in the mask
  size_t width;  // integer positions, plus the point and decimals where there is a point
  int integer_positions;
  int decimals;
  bool has_point;
};

struct MaskResult;

class Mask {
 public:
  static constexpr size_t kMaxFieldWidth = 24;

  // Refuses a text with no numeric field or with a field wider than 24 positions.
  static MaskResult make(std::string_view text);
  // For the program's own fixed masks: a refused text is a programming error.
  static Mask fixed(std::string_view text);

  const std::string& text() const { return text_; }
  const std::vector<MaskField>& fields() const { return fields_; }

 private:
  Mask(std::string text, std::vector<MaskField> fields)
      : text_(std::move(text)), fields_(std::move(fields)) {}

  std::string text_;
  std::vector<MaskField> fields_;
};

// A mask, or why the text is not one.
struct MaskResult {
  std::optional<Mask> mask;
  std::string error;
};

// A value rounded to `decimals` places as every field rounds it: its sixteen
// digits (decimal_digits.h), half up on the first digit cut off. Every digit
// before the point (none below 1), then the decimals, and the sign apart.
struct FixedDigits {
  // Longest digit run a field can need: 40 integer digits (a single below 2^128,
  // plus a rounding carry) and 23 decimals.
  static constexpr int kMostDigits = 64;

  bool negative;  // of the value, also where it rounds to zero
  int decimals;
  int integer_count;
  int first;                      // where the digits begin in `rounded`
  char rounded[kMostDigits + 1];  // one more in front for a carry
  DecimalDigits sixteen;

  std::string_view integer_digits() const {
    return {rounded + first, static_cast<size_t>(integer_count)};
  }
  std::string_view decimal_digits() const {
    return {rounded + first + integer_count, static_cast<size_t>(decimals)};
  }
};
// `value` must be finite, `decimals` at most 23.
FixedDigits fixed_digits(float value, int decimals);

// The characters one value gives in a field: exactly the field's width when it
// fits, "%" and the full number when it is up to four positions too wide, and
// "%", a mantissa and an exponent beyond that. `value` must be finite.
std::string field_text(float value, const MaskField& field);

}  // namespace veltrano
