#include "numbers/spreadsheet_number.h"

#include "numbers/blanks.h"
#include "numbers/number_text.h"

namespace veltrano {

namespace {

// Integer positions no single overflows: the largest, below 2^128, has 39
// digits before the point and rounds to no more (its digits start 34), and the
// field's sign takes one of its integer positions.
constexpr int kWidestIntegerPositions = 40;

}  // namespace

std::string spreadsheet_number(float value) {
  return std::string(without_leading_blanks(plain_number_text(value)));
}

std::string spreadsheet_number(float value, const MaskField& field) {
  // The same rounding in a field wide enough for any single: it always fits,
  // and a free position before the point gets its "0".
  const int width = kWidestIntegerPositions + (field.has_point ? 1 + field.decimals : 0);
  const MaskField wide{.start = 0,
                       .width = static_cast<size_t>(width),
                       .integer_positions = kWidestIntegerPositions,
                       .decimals = field.decimals,
                       .has_point = field.has_point};
  return std::string(without_leading_blanks(field_text(value, wide)));
}

}  // namespace veltrano
