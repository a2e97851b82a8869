#include "calc/lap_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/states.h"

namespace veltrano {
namespace {

// Only lap time, increment and length make the table.
CalculatorState table_state(float lap_time, float increment, float length) {
  return testing::values(lap_time, 0.0f, length, increment);
}

TEST(LapTable, NineTimesAroundTheLapTime) {
  const LapTable table = make_lap_table(table_state(45, 0.5f, 0.75f));
  EXPECT_EQ(table.base, 43.5f);
  const float times[] = {43.5f, 44, 44.5f, 45, 45.5f, 46, 46.5f, 47, 47.5f};
  const float speeds[] = {62.0689659f, 61.363636f, 60.6741562f, 60,         59.3406601f,
                          58.695652f,  58.064518f, 57.4468079f, 56.8421059f};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(table.times[i], times[i]) << i;
    EXPECT_EQ(table.speeds[i], speeds[i]) << i;
  }
}

TEST(LapTable, TheLapTimeIsCutDownToTenthsUnrounded) {
  // 45.3 is held just below 45.3: the floor of ten times it is 452.
  const LapTable table = make_lap_table(table_state(45.3f, 0.1f, 1));
  EXPECT_EQ(table.base, 44.9000015f);  // 452 / 10 - 0.1 x 3, stored once
  EXPECT_NEAR(table.times[0], 44.9f, 1e-5f);
  EXPECT_NEAR(table.times[4], 45.3f, 1e-5f);  // the typed time stands in column 5
  EXPECT_NEAR(table.times[8], 45.7f, 1e-5f);
}

TEST(LapTable, ZeroIncrementGivesNineEqualColumns) {
  const LapTable table = make_lap_table(table_state(45, 0, 0.75f));
  for (const float t : table.times) EXPECT_EQ(t, 45.0f);
}

TEST(LapTable, ZeroAndNegativeTimes) {
  const LapTable table = make_lap_table(table_state(1, 0.5f, 1));
  EXPECT_EQ(table.times[0], -0.5f);
  EXPECT_EQ(table.speeds[0], -7200.0f);  // negative times give negative speeds
  EXPECT_EQ(table.times[1], 0.0f);
  EXPECT_TRUE(std::isnan(table.speeds[1]));  // a zero time has no speed
  const LapTable zero = make_lap_table(table_state(0, 0, 1));
  for (const float s : zero.speeds) EXPECT_TRUE(std::isnan(s));
}

TEST(LapTable, SpeedsBeyondTheSingleRangeAreInfinite) {
  const LapTable table = make_lap_table(table_state(0.1f, 0, 3e38f));
  EXPECT_TRUE(std::isinf(table.speeds[4]));
}

}  // namespace
}  // namespace veltrano
