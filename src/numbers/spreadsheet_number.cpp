#include "numbers/spreadsheet_number.h"

#include "numbers/blanks.h"
#include "numbers/number_text.h"

namespace veltrano {

std::string spreadsheet_number(float value) {
  return std::string(without_leading_blanks(plain_number_text(value)));
}

std::string spreadsheet_number(float value, const MaskField& field) {
  // The field's rounding, every digit before the point, and a "0" where there
  // is none: no field is too narrow for it.
  const FixedDigits fixed = fixed_digits(value, field.decimals);
  const std::string_view integer = fixed.integer_digits();
  std::string text;
  text.reserve(integer.size() + static_cast<size_t>(field.decimals) + 3);
  if (fixed.negative) text += '-';
  if (integer.empty())
    text += '0';
  else
    text += integer;
  if (field.has_point) {
    text += '.';
    text += fixed.decimal_digits();
  }
  return text;
}

}  // namespace veltrano
