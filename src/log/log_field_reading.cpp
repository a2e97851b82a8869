/*
 * Passes lap times to read_lap_time in its log form; tells lap numbers by their characters alone,
 * whatever their length.
 */
#include "log/log_field_reading.h"

namespace veltrano {

ValueReading read_log_lap_time(std::string_view field, bool decimal_comma, bool milliseconds) {
  return read_lap_time(field, {LapTimeForm::kLogField, decimal_comma, milliseconds});
}

bool is_lap_number(std::string_view field) {
  return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace veltrano
