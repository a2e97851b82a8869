#include "numbers/spreadsheet_number.h"

#include "numbers/blanks.h"
#include "numbers/number_text.h"

namespace veltrano {

namespace {

// Integer positions no single overflows: 39 digits below 2^128, one more for a
// rounding carry and one for the sign.
constexpr int kWidestIntegerPositions = 41;

}  // namespace

std::string spreadsheet_number(float value) {
  return std::string(without_leading_blanks(plain_number_text(value)));
}

std::string spreadsheet_number(float value, const MaskField& field) {
  // The same rounding in a field wide enough for any single: it always fits,
  // and a free position before the point gets its "0".
  const int width = kWidestIntegerPositions + (field.has_point ? 1 + field.decimals : 0);
  const MaskField wide{0, static_cast<size_t>(width), kWidestIntegerPositions, field.decimals,
                       field.has_point};
  return std::string(without_leading_blanks(field_text(value, wide)));
}

}  // namespace veltrano
