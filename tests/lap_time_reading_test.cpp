#include "calc/lap_time_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "calc/lap_time_text.h"
#include "numbers/numeric.h"

namespace veltrano {
namespace {

using L = Intermediate;
using Status = ValueStatus;

TEST(CommandValue, ReadAsTypedAnswersAre) {
  struct Case {
    const char* text;
    float value;
    Status status;
  };
  const Case cases[] = {
      {"1.5", 1.5f, Status::kAccepted},
      {" 2E3 ", 2000.0f, Status::kAccepted},
      {"&H10", 16.0f, Status::kAccepted},
      {"1 2", 12.0f, Status::kAccepted},  // blanks inside a number are ignored
      {"-5", -5.0f, Status::kAccepted},
      {"", 0.0f, Status::kAccepted},  // as Enter alone: 0
      {"1E-50", 0.0f, Status::kAccepted},
      {"3.4E38", 3.4e38f, Status::kAccepted},
      {"3.5E38", 0.0f, Status::kOverflow},
      {"&H-5", 0.0f, Status::kOverflow},
      {"1.5%", 0.0f, Status::kTypeMismatch},
      {"abc", 0.0f, Status::kNotANumber},
      {"1,5", 0.0f, Status::kNotANumber},
      {"1:05", 0.0f, Status::kNotANumber},  // minutes only for a lap time
  };
  for (const Case& c : cases) {
    const ValueReading got = read_value(c.text);
    EXPECT_EQ(got.status, c.status) << c.text;
    if (got.accepted()) {
      EXPECT_EQ(got.value, c.value) << c.text;
    }
  }
}

// What a refusal says after the value: the screen's own word in brackets where
// a typed answer has one.
TEST(CommandValue, StatusTexts) {
  struct Case {
    Status status;
    const char* text;
  };
  const Case cases[] = {
      {Status::kAccepted, ""},
      {Status::kOverflow, "is out of range (Overflow)"},
      {Status::kTypeMismatch, "does not fit its type mark (Type mismatch)"},
      {Status::kNotANumber, "is not a number"},
      {Status::kMinutesNotWhole, "has minutes that are not a whole number of 0 or more"},
      {Status::kSecondsOutOfRange, "has seconds outside 0 to under 60"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(value_status_text(c.status), c.text) << static_cast<int>(c.status);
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
      {" 0:05", 5.0f},                   // the screen's own text, its blank included
      {" - 1 : 05 ", -sum(1.0f, 5.0f)},  // blanks around each part, as around a typed answer
      {"10:00.0", 600.0f},
      {"1:5", 65.0f},                  // one digit of seconds is still seconds
      {"2:59.99", sum(2.0f, 59.99f)},  // the last seconds below a minute
      {"-1:05.3", -sum(1.0f, 5.3f)},   // the sign is the whole time's
      {"+1:00", 60.0f},
      {"-0:00", 0.0f},     // no negative zero, as '-0' reads
      {"1E1:00", 600.0f},  // the minutes are a number as typed
      {"65.3", 65.3f},     // no colon: plain seconds
      {"16666666:40", sum(16666666.0f, 40.0f)},
      // Seconds written below 60 that reach 60 only when stored: the next
      // minute, as typing 119.999999999 gives it and the screen shows 2:00.0.
      {"1:59.999999999", 120.0f},
      {"1:59.9999999", 120.0f},
      {"-1:59.999999999", -120.0f},
      {"0:59.99999999", 60.0f},
      {"1:5.9999999999E1", 120.0f},            // an exponent places the point
      {"1:59.99999999999999999999", 120.0f},   // digits past the nineteenth count as zeros
      {"1:59.999997", sum(1.0f, 59.999997f)},  // the last single below 60: no carry
  };
  for (const Case& c : cases) {
    const ValueReading got = read_lap_time(c.text);
    EXPECT_EQ(got.status, Status::kAccepted) << c.text;
    EXPECT_EQ(got.value, c.value) << c.text;
    EXPECT_FALSE(std::signbit(got.value) && got.value == 0.0f) << c.text;
  }
  // 1:05.3 is the single a typed 65.3 gives.
  EXPECT_EQ(read_lap_time("1:05.3").value, read_value("65.3").value);
}

TEST(CommandValue, LapTimesThatAreNone) {
  struct Case {
    const char* text;
    Status status;
  };
  const Case cases[] = {
      {"1:60", Status::kSecondsOutOfRange},
      {"1:60.0000001", Status::kSecondsOutOfRange},  // stored as 60, but written above it
      {"1:6E1", Status::kSecondsOutOfRange},
      {"1:&H3C", Status::kSecondsOutOfRange},  // 60 in hexadecimal
      {"1:75", Status::kSecondsOutOfRange},
      {"1:-5", Status::kSecondsOutOfRange},
      {"1.5:00", Status::kMinutesNotWhole},
      {"--1:00", Status::kMinutesNotWhole},
      {"1:02:03", Status::kNotANumber},
      {":30", Status::kNotANumber},
      {"1:", Status::kNotANumber},
      {"-:30", Status::kNotANumber},
      {" + :30", Status::kNotANumber},  // a sign and blanks are no minutes
      {"x:30", Status::kNotANumber},
      {"1:3x", Status::kNotANumber},
      {"1E39:00", Status::kOverflow},
      {"3E38:00", Status::kOverflow},  // minutes fit, the seconds they make do not
      {"1%:1.5%", Status::kTypeMismatch},
  };
  for (const Case& c : cases) EXPECT_EQ(read_lap_time(c.text).status, c.status) << c.text;
}

// Where the reading stopped: the end of the text for a lap time, else where
// it stopped being one, or the end of the part that is none.
TEST(CommandValue, WhereTheReadingStopped) {
  const LapTimeSyntax log{LapTimeForm::kLogField, false};
  const struct {
    const char* text;
    LapTimeSyntax syntax;
    Status status;
    size_t end;
  } cases[] = {
      {" 1 : 05 ", {}, Status::kAccepted, 8},
      {"1:02:03", {}, Status::kNotANumber, 4},  // no hours for --lap
      {"1x:05", {}, Status::kNotANumber, 1},
      {"1E39x:05", {}, Status::kOverflow, 4},  // a typed answer's own refusal first
      {"1:3x", {}, Status::kNotANumber, 3},
      {"1:75", {}, Status::kSecondsOutOfRange, 4},
      {"45 3", log, Status::kNotANumber, 2},
      {"-1:05.3", log, Status::kAccepted, 7},
      {"1:5e1", log, Status::kNotANumber, 3},  // no exponent after minutes
      {"1.5:00", log, Status::kNotANumber, 1},
      {"1:2:3:4", log, Status::kNotANumber, 5},
      {"1e39x", log, Status::kNotANumber, 4},  // the shape first: no number at all
      {"1e39", log, Status::kOverflow, 4},
      {"1:60:00", log, Status::kMinutesOutOfRange, 7},
  };
  for (const auto& c : cases) {
    const LapTimeReading got = read_lap_time(c.text, c.syntax);
    EXPECT_EQ(got.status, c.status) << c.text;
    EXPECT_EQ(got.end, c.end) << c.text;
  }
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
    ASSERT_EQ(read.status, Status::kAccepted) << text;
    EXPECT_EQ(lap_time_text(read.value, 1.0f), text) << time;
  }
}

}  // namespace
}  // namespace veltrano
