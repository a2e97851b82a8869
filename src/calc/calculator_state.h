// Everything the calculator knows: the unit system and four values.
#pragma once

#include <cstdint>

namespace veltrano {

enum UnitSystem : int16_t { kNotChosen = 0, kEnglish = -1, kMetric = 1 };

struct CalculatorState {
  int16_t unit_system = kNotChosen;
  float lap_time = 0.0f;            // seconds
  float average_speed = 0.0f;       // miles or kilometres per hour
  float track_length = 0.0f;        // miles or kilometres
  float lap_time_increment = 0.0f;  // seconds
};

}  // namespace veltrano
