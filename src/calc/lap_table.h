// Nine lap times spaced by the increment around the current lap time, with the
// average speed each one means on the current track.
#pragma once

#include <array>

#include "calc/calculator_state.h"

namespace veltrano {

struct LapTable {
  static constexpr int kColumns = 9;
  float base;  // the lap time cut down to tenths, less three increments
  std::array<float, kColumns> times;
  // A time of 0 has no speed; a speed may also be beyond the single range.
  std::array<float, kColumns> speeds;
};

LapTable make_lap_table(const CalculatorState& state);

}  // namespace veltrano
