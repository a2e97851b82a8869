// Plain number text: how a number becomes text without a mask.
#pragma once

#include <string>

namespace veltrano {

// A sign position (blank or "-"), then the value rounded to seven significant
// digits, in fixed notation where that needs at most seven digits on either
// side of the point and in exponent notation otherwise. `value` must be finite.
std::string plain_number_text(float value);
// The same put at the end of `text`; without the sign position, a positive
// number begins with its first digit or point.
void append_plain_number_text(std::string& text, float value, bool sign_position);

// Appends "+" or "-" and the magnitude of a decimal exponent, at least two digits.
void append_exponent(std::string& text, int exponent);

}  // namespace veltrano
