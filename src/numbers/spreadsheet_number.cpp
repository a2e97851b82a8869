#include "numbers/spreadsheet_number.h"

#include "numbers/number_text.h"

namespace veltrano {

std::string spreadsheet_number(float value) {
  std::string text;
  append_spreadsheet_number(text, value);
  return text;
}

void append_spreadsheet_number(std::string& out, float value) {
  append_plain_number_text(out, value, false);
}

std::string spreadsheet_number(float value, const MaskField& field) {
  std::string text;
  append_spreadsheet_number(text, value, field);
  return text;
}

void append_spreadsheet_number(std::string& out, float value, const MaskField& field) {
  // The field's rounding, every digit before the point, and a "0" where there
  // is none: no field is too narrow for it.
  const FixedDigits fixed = fixed_digits(value, field.decimals);
  const std::string_view integer = fixed.integer_digits();
  if (fixed.negative) out += '-';
  if (integer.empty())
    out += '0';
  else
    out += integer;
  if (field.has_point) {
    out += '.';
    out += fixed.decimal_digits();
  }
}

}  // namespace veltrano
