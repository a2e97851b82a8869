/*
 * Fills in whichever of lap time, average speed and track length is zero, zero meaning not given.
 * count_given decides first whether there is anything to work out. The result is then held apart
 * from the state until it proves finite.
 */
#include "calc/missing_value.h"

#include <cmath>

#include "numbers/numeric.h"

namespace veltrano {

float count_given(const CalculatorState& state) {
  // Whole numbers up to 3: every sum of them is exact, in any arithmetic.
  const int count =
      (state.lap_time != 0.0f) + (state.average_speed != 0.0f) + (state.track_length != 0.0f);
  return static_cast<float>(count);
}

MissingValue calculate_missing_value(CalculatorState& state) {
  const float count = count_given(state);
  if (count < 2.0f) return MissingValue::kTooFewGiven;
  if (count == 3.0f) return MissingValue::kAllGiven;

  float* target = nullptr;
  Intermediate result = 0.0f;
  // Exactly one value is zero from here on, so no branch divides by zero: length 0.75 at speed 60
  // gives 0.75 / 60 x 3600 = 45 seconds.
  if (state.lap_time == 0.0f) {
    target = &state.lap_time;
    result = Intermediate{state.track_length} / Intermediate{state.average_speed} * 3600.0f;
  } else if (state.average_speed == 0.0f) {
    target = &state.average_speed;
    result = Intermediate{state.track_length} / Intermediate{state.lap_time} * 3600.0f;
  } else {
    target = &state.track_length;
    result = Intermediate{state.lap_time} * Intermediate{state.average_speed} / 3600.0f;
  }
  const float stored = store(result);
  // Tested before the write, so a result too large leaves the state as it was.
  if (!std::isfinite(stored)) return MissingValue::kOutOfRange;
  *target = stored;
  return MissingValue::kComputed;
}

}  // namespace veltrano
