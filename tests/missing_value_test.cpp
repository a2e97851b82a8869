#include "calc/missing_value.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/states.h"

namespace veltrano {
namespace {

using testing::values;

// The state before the calculation, and after it.
struct Case {
  CalculatorState before;
  CalculatorState after;
};

void expect_computed(const Case& c) {
  CalculatorState state = c.before;
  EXPECT_EQ(calculate_missing_value(state), MissingValue::kComputed);
  EXPECT_EQ(state.lap_time, c.after.lap_time);
  EXPECT_EQ(state.average_speed, c.after.average_speed);
  EXPECT_EQ(state.track_length, c.after.track_length);
  EXPECT_EQ(state.lap_time_increment, c.after.lap_time_increment);
}

TEST(MissingValue, ComputesTheOneThatIsZero) {
  const Case cases[] = {
      {values(0, 60, 0.75f), values(45, 60, 0.75f)},
      {values(48, 0, 1.2f), values(48, 90, 1.2f)},  // 1.2 is held above 1.2; still 90
      {values(45, 60, 0), values(45, 60, 0.75f)},
      {values(0, -60, 0.75f), values(-45, -60, 0.75f)},
      {values(0, 60, 0.75f, 99), values(45, 60, 0.75f, 99)},  // the increment plays no part
      {values(0, 3, 1), values(1200, 3, 1)},
      {values(0, 7, 1), values(514.285714f, 7, 1)},
      // The exact lap time lies on a single-precision midpoint; a 53-bit
      // intermediate rounds it to 484 before it is stored.
      {values(0, 18, 2.42f), values(484.000031f, 18, 2.42f)},
  };
  for (const Case& c : cases) expect_computed(c);
}

TEST(MissingValue, WorksLeftToRightOnIntermediateValues) {
  // Rounded to single after the division, 1/3 x 3600 would not come back to 1200
  // exactly for every input; unrounded it does here.
  CalculatorState state = values(0, 3600, 1.0f / 3.0f);
  calculate_missing_value(state);
  EXPECT_EQ(state.lap_time, 1.0f / 3.0f);

  // Each formula, where its first result stored as a single before the second
  // operation would move the answer by a unit in its last place (the answer
  // it would give after the case).
  const Case cases[] = {
      {values(0, 110, 0.459f), values(15.0218182f, 110, 0.459f)},          // 15.0218172
      {values(0, 109.07f, 1.077f), values(35.5478134f, 109.07f, 1.077f)},  // 35.5478172
      {values(95.7f, 0, 0.475f), values(95.7f, 17.8683395f, 0.475f)},      // 17.8683376
      {values(178, 0, 0.772f), values(178, 15.6134834f, 0.772f)},          // 15.6134844
      {values(113.2f, 110, 0), values(113.2f, 110, 3.45888877f)},          // 3.45888901
      {values(46.4f, 149.87f, 0), values(46.4f, 149.87f, 1.93165779f)},    // 1.93165767
  };
  for (const Case& c : cases) expect_computed(c);
}

TEST(MissingValue, NeedsExactlyTwo) {
  CalculatorState one = values(0, 60, 0);
  EXPECT_EQ(calculate_missing_value(one), MissingValue::kTooFewGiven);
  EXPECT_EQ(one.lap_time, 0.0f);
  CalculatorState three = values(45, 60, 0.75f);
  EXPECT_EQ(calculate_missing_value(three), MissingValue::kAllGiven);
  EXPECT_EQ(three.lap_time, 45.0f);
  EXPECT_EQ(count_given(values(-1, 0, 2)), 2.0f);  // negative values count
}

TEST(MissingValue, AResultBeyondTheSingleRangeIsNotStored) {
  const float huge = std::numeric_limits<float>::max();
  CalculatorState state = values(0, 1e-30f, huge);
  EXPECT_EQ(calculate_missing_value(state), MissingValue::kOutOfRange);
  EXPECT_EQ(state.lap_time, 0.0f);
  CalculatorState length = values(huge, huge, 0);
  EXPECT_EQ(calculate_missing_value(length), MissingValue::kOutOfRange);
  EXPECT_EQ(length.track_length, 0.0f);
}

}  // namespace
}  // namespace veltrano
