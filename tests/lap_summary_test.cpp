// A session's summary: its figures in the value panel's text forms.
#include "log/lap_summary.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

LapSummary summary_of(std::initializer_list<float> laps, int16_t unit_system = kEnglish) {
  CalculatorState values;
  values.unit_system = unit_system;
  values.track_length = 0.75f;
  LapSummary summary(values);
  for (const float lap : laps) summary.add(lap);
  return summary;
}

TEST(LapSummary, Figures) {
  EXPECT_EQ(summary_of({}).sum_up(), "laps: 0\n");
  EXPECT_EQ(summary_of({46.0f, 45.0f, 50.0f}).sum_up(),
            "laps: 3\nbest: 0:45.0 at 60.00 mph\nmean: 0:47.0 at 57.45 mph\n"
            "median: 0:46.0 at 58.70 mph\nspread: 0:05\n");
  // An even count: halfway between the two middle laps.
  EXPECT_EQ(summary_of({45.0f, 46.5f, 45.5f, 60.0f}, kMetric).sum_up(),
            "laps: 4\nbest: 0:45.0 at 60.00 kph\nmean: 0:49.3 at 54.82 kph\n"
            "median: 0:46.0 at 58.70 kph\nspread: 0:15.0\n");
  EXPECT_EQ(summary_of({65.3f, 125.25f}).sum_up(),
            "laps: 2\nbest: 1:05.3 at 41.35 mph\nmean: 1:35.3 at 28.34 mph\n"
            "median: 1:35.3 at 28.34 mph\nspread: 0:59.9\n");  // the single 59.95 is below
}

TEST(LapSummary, WithASpeedTheLength) {
  CalculatorState values;
  values.unit_system = kEnglish;
  values.average_speed = 60.0f;
  LapSummary summary(values);
  summary.add(45.0f);
  EXPECT_EQ(summary.sum_up(),
            "laps: 1\nbest: 0:45.0 at 0.750 miles\nmean: 0:45.0 at 0.750 miles\n"
            "median: 0:45.0 at 0.750 miles\nspread: 0:00.0\n");
}

TEST(LapSummary, ASpreadBeyondTheSingles) {
  const LapSummary summary = summary_of({-3e38f, 3e38f});
  EXPECT_NE(LapSummary(summary).sum_up().find("spread: beyond the single-precision range\n"),
            std::string::npos);
}

}  // namespace
}  // namespace veltrano
