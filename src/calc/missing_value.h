// The third of lap time, average speed and track length from the other two.
#pragma once

#include "calc/calculator_state.h"

namespace veltrano {

// How many of lap time, average speed and track length are not zero.
float count_given(const CalculatorState& state);

enum class MissingValue {
  kTooFewGiven,  // fewer than two given: nothing to do
  kAllGiven,     // all three given: one must be zeroed first
  kComputed,
  kOutOfRange,  // the result is no finite single; nothing was stored
};

// lap time = length / speed x 3600, speed = length / time x 3600,
// length = time x speed / 3600, worked out left to right and stored once.
MissingValue calculate_missing_value(CalculatorState& state);

}  // namespace veltrano
