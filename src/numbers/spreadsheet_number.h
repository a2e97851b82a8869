// Numbers as a spreadsheet reads them: the screen's digits without its layout.
#pragma once

#include <string>

#include "numbers/mask.h"

namespace veltrano {

// The plain number text without its sign position: "45.321", ".5", "-1.5E-07".
// `value` must be finite.
std::string spreadsheet_number(float value);
// The same, put at the end of `out`.
void append_spreadsheet_number(std::string& out, float value);

// The value rounded to the decimals of `field` as the field rounds it, with every
// digit before the point and a "0" where there is none: "60.00", "12.500",
// "-0.250", "1234567.13"; never an overflow mark, however wide the number.
// `value` must be finite.
std::string spreadsheet_number(float value, const MaskField& field);
// The same, put at the end of `out`.
void append_spreadsheet_number(std::string& out, float value, const MaskField& field);

}  // namespace veltrano
