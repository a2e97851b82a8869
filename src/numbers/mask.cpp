#include "numbers/mask.h"

#include <algorithm>
#include <stdexcept>

#include "numbers/decimal_digits.h"
#include "numbers/number_text.h"

namespace veltrano {

namespace {

constexpr int kMaxDigits = FixedDigits::kMostDigits;

// Adds one unit to the last of `count` decimal digits; true when it carries out.
bool add_one_unit(char* digits, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// Step 5's layout of a number that fits: blanks, sign, integer digits (or a
// "0" in place of the last blank when there are none), point and decimals.
void lay_out(std::string& out, bool negative, std::string_view integer_digits,
             std::string_view decimals, const MaskField& field) {
  int blanks =
      field.integer_positions - static_cast<int>(integer_digits.size()) - (negative ? 1 : 0);
  const bool zero_before_point = integer_digits.empty() && blanks >= 1;
  if (zero_before_point) --blanks;
  out.append(static_cast<size_t>(std::max(blanks, 0)), ' ');
  if (negative) out += '-';
  if (zero_before_point) out += '0';
  out += integer_digits;
  if (field.has_point) {
    out += '.';
    out += decimals;
  }
}

}  // namespace

MaskResult Mask::make(std::string_view text) {
  std::vector<MaskField> fields;
  size_t i = 0;
  while (i < text.size()) {
    const bool starts_with_hash = text[i] == '#';
    const bool starts_with_point = text[i] == '.' && i + 1 < text.size() && text[i + 1] == '#';
    if (!starts_with_hash && !starts_with_point) {
      ++i;
      continue;
    }
    MaskField field{i, 0, 0, 0, false};
    while (i < text.size() && text[i] == '#') ++field.integer_positions, ++i;
    if (i < text.size() && text[i] == '.') {
      field.has_point = true;
      ++i;
      while (i < text.size() && text[i] == '#') ++field.decimals, ++i;
    }
    field.width = i - field.start;
    if (field.width > kMaxFieldWidth) {
      return {std::nullopt, "mask field at offset " + std::to_string(field.start) + " has " +
                                std::to_string(field.width) + " positions; at most 24 are allowed"};
    }
    fields.push_back(field);
  }
  if (fields.empty()) return {std::nullopt, "mask has no numeric field"};
  return {Mask(std::string(text), std::move(fields)), {}};
}

Mask Mask::fixed(std::string_view text) {
  MaskResult result = make(text);
  if (!result.mask) throw std::logic_error(result.error);
  return std::move(*result.mask);
}

FixedDigits fixed_digits(float value, int decimals) {
  FixedDigits out;
  out.negative = value < 0.0f;
  out.decimals = decimals;
  const bool zero = value == 0.0f;
  out.sixteen = sixteen_digits(value);
  const DecimalDigits& sixteen = out.sixteen;
  const int exponent = zero ? 0 : sixteen.exponent;  // places before the point
  const auto digit_at = [&](int k) {
    return !zero && k >= 0 && k < sixteen.count ? sixteen.digits[k] : '0';
  };
  // The magnitude cut after the last decimal, one unit added when the first
  // digit cut off is 5 or more.
  int integer_count = std::max(exponent, 0);
  char* digits = out.rounded + 1;  // room for a carry out in front
  for (int i = 0; i < integer_count; ++i) digits[i] = digit_at(i);
  for (int j = 1; j <= decimals; ++j) digits[integer_count + j - 1] = digit_at(exponent - 1 + j);
  if (digit_at(exponent + decimals) >= '5' && add_one_unit(digits, integer_count + decimals)) {
    *--digits = '1';
    ++integer_count;
  }
  out.first = static_cast<int>(digits - out.rounded);
  out.integer_count = integer_count;
  return out;
}

std::string field_text(float value, const MaskField& field) {
  const FixedDigits fixed = fixed_digits(value, field.decimals);
  const bool negative = fixed.negative;
  const bool zero = value == 0.0f;
  const DecimalDigits& sixteen = fixed.sixteen;
  const int exponent = zero ? 0 : sixteen.exponent;  // places before the point
  const auto digit_at = [&](int k) {
    return !zero && k >= 0 && k < sixteen.count ? sixteen.digits[k] : '0';
  };
  const int decimals = field.decimals;
  const std::string_view integer_digits = fixed.integer_digits();
  const std::string_view decimal_digits = fixed.decimal_digits();
  const int integer_count = fixed.integer_count;

  const int excess = integer_count + (negative ? 1 : 0) - field.integer_positions;
  std::string out;
  out.reserve(field.width + 8);
  if (excess <= 0) {
    lay_out(out, negative, integer_digits, decimal_digits, field);
    return out;
  }
  out += '%';
  if (excess <= 4) {
    if (negative) out += '-';
    out += integer_digits;
    if (field.has_point) {
      out += '.';
      out += decimal_digits;
    }
    return out;
  }

  // Exponent form: the sixteen digits rounded afresh to the mantissa's digits,
  // one integer position kept for the sign.
  const int mantissa_integers = std::max(field.integer_positions - 1, 0);
  const int significant = mantissa_integers + decimals;
  char mantissa[kMaxDigits];
  for (int k = 0; k < significant; ++k) mantissa[k] = digit_at(k);
  int mantissa_exponent = exponent;
  if (digit_at(significant) >= '5' && add_one_unit(mantissa, significant)) {
    if (significant > 0) mantissa[0] = '1';  // the rest are zeros already
    ++mantissa_exponent;
  }
  lay_out(out, negative, std::string_view(mantissa, static_cast<size_t>(mantissa_integers)),
          std::string_view(mantissa + mantissa_integers, static_cast<size_t>(decimals)), field);
  out += 'E';
  append_exponent(out, mantissa_exponent - mantissa_integers);
  return out;
}

}  // namespace veltrano
