// A value given on the command line or in a log of lap times, read as a typed
// answer is; a lap time may also be minutes and seconds, as the screen shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrano {

struct ValueReading {
  float value = 0.0f;
  std::string problem;  // why the text is no value ("is not a number"), or ""
};

// A number by the rules of a typed answer: "1.5", "2E3", "&H10", "" (0).
ValueReading read_value(std::string_view text);

// A number as read_value reads it, or minutes and seconds, "1:05.3": a whole
// number of minutes and seconds from 0 to under 60, with an optional sign before
// both. The time is minutes x 60 + seconds, worked out as the calculations do.
ValueReading read_lap_time(std::string_view text);

}  // namespace veltrano
