// A log's fields read as what they hold: a lap time, a lap number. A field is
// one number wholly or none: no blanks inside, no type marks, nothing joined
// or cut as a typed answer would be.
#pragma once

#include <string_view>

#include "calc/lap_time_reading.h"

namespace veltrano {

// A field as a lap time (calc's log field form): seconds ("45.3", "-1.5",
// "4.53e1"), "m:ss.sss" or "h:mm:ss.sss", wholly one number. With
// `decimal_comma`, a "," is taken as the point. The digits are read as a typed
// answer reads them, so the value is the same to the digit.
// With `milliseconds`, seconds alone are milliseconds ("65300").
ValueReading read_log_lap_time(std::string_view field, bool decimal_comma,
                               bool milliseconds = false);

// Whether a lap number column's field is a lap number: digits only, as the
// CSV written may show it unquoted.
bool is_lap_number(std::string_view field);

}  // namespace veltrano
