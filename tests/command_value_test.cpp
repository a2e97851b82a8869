#include "app/command_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/lap_time_text.h"
#include "numbers/numeric.h"

namespace veltrano {
namespace {

using L = Intermediate;

TEST(CommandValue, ReadAsTypedAnswersAre) {
  struct Case {
    const char* text;
    float value;
    const char* problem;
  };
  const Case cases[] = {
      {"1.5", 1.5f, ""},
      {" 2E3 ", 2000.0f, ""},
      {"&H10", 16.0f, ""},
      {"1 2", 12.0f, ""},  // blanks inside a number are ignored
      {"-5", -5.0f, ""},
      {"", 0.0f, ""},  // as Enter alone: 0
      {"1E-50", 0.0f, ""},
      {"3.4E38", 3.4e38f, ""},
      {"3.5E38", 0.0f, "is out of range (Overflow)"},
      {"&H-5", 0.0f, "is out of range (Overflow)"},
      {"1.5%", 0.0f, "does not fit its type mark (Type mismatch)"},
      {"abc", 0.0f, "is not a number"},
      {"1,5", 0.0f, "is not a number"},
      {"1:05", 0.0f, "is not a number"},  // minutes only for a lap time
  };
  for (const Case& c : cases) {
    const ValueReading got = read_value(c.text);
    EXPECT_EQ(got.problem, c.problem) << c.text;
    if (got.problem.empty()) {
      EXPECT_EQ(got.value, c.value) << c.text;
    }
  }
}

TEST(CommandValue, LapTimesInMinutesAndSecondsAsTheScreenShowsThem) {
  // Exactly minutes x 60 + seconds, each stored first and the sum rounded once.
  const auto sum = [](float minutes, float seconds) {
    return store(L{minutes} * 60.0f + L{seconds});
  };
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"1:05.3", sum(1.0f, 5.3f)},
      {"0:45.0", 45.0f},
      {" 0:05", 5.0f},  // the screen's own text, its blank included
      {"10:00.0", 600.0f},
      {"1:5", 65.0f},                  // one digit of seconds is still seconds
      {"2:59.99", sum(2.0f, 59.99f)},  // the last seconds below a minute
      {"-1:05.3", -sum(1.0f, 5.3f)},   // the sign is the whole time's
      {"+1:00", 60.0f},
      {"-0:00", 0.0f},     // no negative zero, as '-0' reads
      {"1E1:00", 600.0f},  // the minutes are a number as typed
      {"65.3", 65.3f},     // no colon: plain seconds
      {"16666666:40", sum(16666666.0f, 40.0f)},
  };
  for (const Case& c : cases) {
    const ValueReading got = read_lap_time(c.text);
    EXPECT_EQ(got.problem, "") << c.text;
    EXPECT_EQ(got.value, c.value) << c.text;
    EXPECT_FALSE(std::signbit(got.value) && got.value == 0.0f) << c.text;
  }
  // 1:05.3 is the single a typed 65.3 gives.
  EXPECT_EQ(read_lap_time("1:05.3").value, read_value("65.3").value);
}

TEST(CommandValue, LapTimesThatAreNone) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"1:60", "has seconds outside 0 to under 60"},
      {"1:75", "has seconds outside 0 to under 60"},
      {"1:-5", "has seconds outside 0 to under 60"},
      {"1.5:00", "has minutes that are not a whole number of 0 or more"},
      {"--1:00", "has minutes that are not a whole number of 0 or more"},
      {"1:02:03", "is not a number"},
      {":30", "is not a number"},
      {"1:", "is not a number"},
      {"-:30", "is not a number"},
      {"x:30", "is not a number"},
      {"1:3x", "is not a number"},
      {"1E39:00", "is out of range (Overflow)"},
      {"3E38:00", "is out of range (Overflow)"},  // minutes fit, the seconds they make do not
      {"1%:1.5%", "does not fit its type mark (Type mismatch)"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_lap_time(c.text).problem, c.problem) << c.text;
}

// Every lap time text the screen shows reads back as a time with that text, up
// to ten million minutes (beyond, the minutes show seven digits of eight).
TEST(CommandValue, TheScreensLapTimeTextsReadBack) {
  std::mt19937 random(65);
  for (int n = 0; n < 20'000; ++n) {
    const float magnitude =
        std::pow(10.0f, std::uniform_real_distribution<float>(-2.0f, 8.7f)(random));
    const float time = n % 5 == 0 ? -magnitude : magnitude;
    const std::string text = lap_time_text(time, 1.0f);
    const ValueReading read = read_lap_time(text);
    ASSERT_EQ(read.problem, "") << text;
    EXPECT_EQ(lap_time_text(read.value, 1.0f), text) << time;
  }
}

}  // namespace
}  // namespace veltrano
