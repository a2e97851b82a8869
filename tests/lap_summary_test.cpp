// A session's summary: its figures in texts of its own, every time with its
// tenths and every digit of a value, the racing laps apart.
#include "log/lap_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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
  EXPECT_EQ(summary_of({}).text(), "laps: 0\n");
  EXPECT_EQ(summary_of({46.0f, 45.0f, 50.0f}).text(),
            "laps: 3\nbest: 0:45.0 at 60.00 mph\nmean: 0:47.0 at 57.45 mph\n"
            "median: 0:46.0 at 58.70 mph\nspread: 0:05.0\nracing laps: 2 of 3\n"
            "racing mean: 0:45.5 at 59.34 mph\nracing median: 0:45.5 at 59.34 mph\n");
  // An even count: halfway between the two middle laps.
  EXPECT_EQ(summary_of({45.0f, 46.5f, 45.5f, 60.0f}, kMetric).text(),
            "laps: 4\nbest: 0:45.0 at 60.00 kph\nmean: 0:49.3 at 54.82 kph\n"
            "median: 0:46.0 at 58.70 kph\nspread: 0:15.0\nracing laps: 3 of 4\n"
            "racing mean: 0:45.7 at 59.12 kph\nracing median: 0:45.5 at 59.34 kph\n");
  EXPECT_EQ(summary_of({65.3f, 125.25f}).text(),
            "laps: 2\nbest: 1:05.3 at 41.35 mph\nmean: 1:35.3 at 28.34 mph\n"
            "median: 1:35.3 at 28.34 mph\nspread: 0:59.9\nracing laps: 1 of 2\n"  // 59.949997
            "racing mean: 1:05.3 at 41.35 mph\nracing median: 1:05.3 at 41.35 mph\n");
}

// The median from the laps counted by time: the exact middle, however many
// laps took each time.
TEST(LapSummary, TheMedianOfLapsCountedByTime) {
  CalculatorState values;
  values.unit_system = kEnglish;
  values.track_length = 0.75f;
  LapSummary odd(values), even(values);
  for (int n = 0; n < 1000; ++n) {
    odd.add(45.0f);
    even.add(45.0f);
  }
  for (int n = 0; n < 1001; ++n) {
    odd.add(46.0f);
    even.add(46.0f);
  }
  even.add(44.0f);  // 2002 laps: the middle two are 45 and 46
  EXPECT_NE(odd.text().find("\nmedian: 0:46.0 "), std::string::npos) << odd.text();
  EXPECT_NE(even.text().find("\nmedian: 0:45.5 "), std::string::npos) << even.text();
  EXPECT_EQ(even.text().rfind("laps: 2002\n", 0), 0u);
}

// Racing laps are those no slower than 107 % of the best: the bound itself is one.
TEST(LapSummary, RacingLapsWithinSevenPercentOfTheBest) {
  const struct {
    std::initializer_list<float> laps;
    const char* racing;
  } cases[] = {
      {{100.0f, 107.0f}, "racing laps: 2 of 2\n"},
      {{100.0f, 107.00001f}, "racing laps: 1 of 2\n"},  // the next single above
      {{45.0f, 45.0f, 48.0f, 629.768f, 503.429f}, "racing laps: 3 of 5\n"},  // out and in laps
      {{-10.0f, -9.3f, -9.2f}, "racing laps: 2 of 3\n"},  // a best below 0: 7 % of it above
  };
  for (const auto& c : cases) {
    const std::string text = summary_of(c.laps).text();
    EXPECT_NE(text.find(c.racing), std::string::npos) << text;
  }
  EXPECT_NE(summary_of({45.0f, 46.0f, 60.0f, 47.0f})
                .text()
                .find("racing laps: 3 of 4\nracing mean: 0:46.0 at 58.70 mph\n"
                      "racing median: 0:46.0 at 58.70 mph\n"),
            std::string::npos);
}

TEST(LapSummary, TimesWithTheirTenths) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0:00.0"},
      {-0.0f, "0:00.0"},
      {0.04f, "0:00.0"},
      {-0.04f, "0:00.0"},  // rounds to 0: no sign
      {1.0f, "0:01.0"},    // the screen shows 0:01
      {5.0f, "0:05.0"},
      {45.25f, "0:45.3"},  // a half: up
      {59.95f, "1:00.0"},  // the single 59.950001 rounds up and carries
      {59.949997f, "0:59.9"},
      {119.96f, "2:00.0"},  // the screen shows 1:60.0
      {600.0f, "10:00.0"},
      {3599.99f, "60:00.0"},
      {-5.0f, "-0:05.0"},  // the screen shows 0:55.0
      {-65.3f, "-1:05.3"},
      {1e7f, "166666:40.0"},
      {1099511627776.0f, "18325193796:16.0"},                         // 2^40, a whole single
      {3.4028235e38f, "5671372443975480996861736391408615424:00.0"},  // the largest single
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(summary_time_text(time), text) << time;
}

TEST(LapSummary, WithASpeedTheLength) {
  CalculatorState values;
  values.unit_system = kEnglish;
  values.average_speed = 60.0f;
  LapSummary summary(values);
  summary.add(45.0f);
  EXPECT_EQ(summary.text(),
            "laps: 1\nbest: 0:45.0 at 0.750 miles\nmean: 0:45.0 at 0.750 miles\n"
            "median: 0:45.0 at 0.750 miles\nspread: 0:00.0\nracing laps: 1 of 1\n"
            "racing mean: 0:45.0 at 0.750 miles\nracing median: 0:45.0 at 0.750 miles\n");
}

// Where the screen's field shows "%", the summary writes every digit.
TEST(LapSummary, EveryDigitOfAValue) {
  const std::string text = summary_of({0.005f}).text();
  EXPECT_NE(text.find("best: 0:00.0 at 540000.00 mph\n"), std::string::npos) << text;
  CalculatorState values;
  values.unit_system = kMetric;
  values.average_speed = 90.0f;
  LapSummary long_track(values);
  long_track.add(3000.0f);
  EXPECT_NE(long_track.text().find("best: 50:00.0 at 75.000 kilometers\n"), std::string::npos)
      << long_track.text();
}

TEST(LapSummary, ASpreadBeyondTheSingles) {
  const LapSummary summary = summary_of({-3e38f, 3e38f});
  EXPECT_NE(summary.text().find("spread: beyond the single-precision range\n"), std::string::npos);
}

}  // namespace
}  // namespace veltrano
