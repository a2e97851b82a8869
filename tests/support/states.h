// Calculator states for the calculation tests, in the English unit system.
#pragma once

#include "calc/calculator_state.h"

namespace veltrano::testing {

inline CalculatorState values(float lap_time, float speed, float length, float increment = 0.0f) {
  CalculatorState state;
  state.unit_system = kEnglish;
  state.lap_time = lap_time;
  state.average_speed = speed;
  state.track_length = length;
  state.lap_time_increment = increment;
  return state;
}

}  // namespace veltrano::testing
