// The one claim every log test leans on: a log's row for a lap is what the
// headless screen shows for that lap, worked out by key 6.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/calculator_state.h"
#include "support/screen_after.h"

namespace veltrano::testing {

// Seconds as the CSV writes them, worked out apart from the program's own
// code: the exact value to sixteen significant digits, then to seven, an
// eighth digit of 5 or more rounding up, trailing zeros dropped. Fixed
// notation only: for times from 1 to under ten million seconds.
inline std::string seven_digits(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15e", static_cast<double>(seconds));  // d.ddd...e+XX
  const std::string sixteen = std::string(1, text[0]) + std::string(text + 2, 15);
  int exponent = std::atoi(std::strchr(text, 'e') + 1);
  long long kept = std::stoll(sixteen.substr(0, 7)) + (sixteen[7] >= '5' ? 1 : 0);
  if (kept == 10'000'000) {  // the carry made an eighth digit
    kept = 1'000'000;
    ++exponent;
  }
  std::string digits = std::to_string(kept);
  digits.insert(static_cast<size_t>(exponent) + 1, ".");
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  return digits;
}

// The CSV row (without a lap number) that a lap of `lap_time` seconds gives
// with `values` (the unit system and one of speed and length), read off the
// screen after the keys a racer types: the unit, the speed or the length, the
// lap time's seconds to nine digits, 6. The lap time as the CSV writes
// seconds, seven significant digits (for times from 1 to under ten million
// seconds); the speed and the length as the value panel's fields show them,
// with a 0 before a bare point. "" when a field shows "%" (too narrow for the
// screen's digits): there is nothing to compare.
inline std::string row_on_screen(const CalculatorState& values, float lap_time) {
  const auto typed = [](float value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return std::string(text);
  };
  std::string keys = values.unit_system == kMetric ? "m\r" : "i\r";
  keys += values.average_speed != 0.0f ? "2" + typed(values.average_speed, "%.9g")
                                       : "3" + typed(values.track_length, "%.9g");
  keys += "\r1" + typed(lap_time, "%.9g") + "\r6";
  const Screen screen = screen_after(keys);
  // The number of the panel's row `row`, after its label and before its unit.
  const auto number_of = [&screen](int row) {
    std::string text = without_trailing_blanks(screen.row_text(row)).substr(18);
    text.erase(text.rfind(' '));
    text.erase(0, text.find_first_not_of(' '));
    return text.starts_with('.')    ? "0" + text
           : text.starts_with("-.") ? "-0" + text.substr(1)
                                    : text;
  };
  const std::string speed = number_of(6), length = number_of(7);
  if (speed.find('%') != std::string::npos || length.find('%') != std::string::npos) return "";
  return seven_digits(lap_time) + "," + speed + "," + length + "\n";
}

}  // namespace veltrano::testing
