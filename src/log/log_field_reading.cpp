#include "log/log_field_reading.h"

#include <string>

#include "numbers/numeric.h"

namespace veltrano {

namespace {

using L = Intermediate;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits at the start of `text`, taken off it.
std::string_view take_digits(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

// Digits with at most one point, and at least one digit; taken off `text`.
bool take_decimal(std::string_view& text) {
  const size_t before = take_digits(text).size();
  size_t after = 0;
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    after = take_digits(text).size();
  }
  return before + after > 0;
}

// Seconds alone: a decimal with an optional exponent, nothing else.
bool is_seconds(std::string_view text) {
  if (!take_decimal(text)) return false;
  if (text.starts_with('e') || text.starts_with('E')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    if (take_digits(text).empty()) return false;
  }
  return text.empty();
}

// Seconds after minutes: a decimal without exponent.
bool is_clock_seconds(std::string_view text) { return take_decimal(text) && text.empty(); }

}  // namespace

ValueReading read_log_lap_time(std::string_view field, bool decimal_comma) {
  constexpr ValueReading kNone{ValueStatus::kNotANumber, 0.0f};
  std::string text(field);
  if (decimal_comma)
    for (char& c : text)
      if (c == ',') c = '.';
  std::string_view rest = text;
  const bool negative = rest.starts_with('-');
  if (negative || rest.starts_with('+')) rest.remove_prefix(1);

  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return is_seconds(rest) ? read_value(text) : kNone;

  std::string_view clock = rest;
  const std::string_view first = take_digits(clock);  // hours or minutes
  if (first.empty() || !clock.starts_with(':')) return kNone;
  clock.remove_prefix(1);
  std::string_view second;  // minutes after hours
  if (const size_t next = clock.find(':'); next != std::string_view::npos) {
    second = take_digits(clock);
    if (second.empty() || !clock.starts_with(':')) return kNone;
    clock.remove_prefix(1);
  }
  if (!is_clock_seconds(clock)) return kNone;

  // Each part is digits alone, which a typed answer reads as the same number.
  const ValueReading seconds = read_value(clock);
  ValueReading minutes = read_value(first);
  if (!seconds.accepted()) return seconds;
  if (!minutes.accepted()) return minutes;
  if (!second.empty()) {
    const ValueReading after_hours = read_value(second);
    if (!after_hours.accepted()) return after_hours;
    if (!(after_hours.value < 60.0f)) return {ValueStatus::kMinutesOutOfRange, 0.0f};
    minutes.value = store(L{minutes.value} * 60.0f + L{after_hours.value});
  }
  return lap_time_of(minutes.value, seconds.value, clock, negative);
}

bool is_lap_number(std::string_view field) {
  return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace veltrano
