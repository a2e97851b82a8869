#include "calc/lap_time_text.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

TEST(LapTimeText, Table) {
  struct Case {
    float time;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0:00.0"},
      {0.04f, " 0:00.0"},  // below a tenth
      {0.34f, " 0:00.3"},  // a tenth to a second: "00" before the tenths
      {0.96f, " 0:01"},    // rounds up to a whole second below 10
      {5.0f, " 0:05"},     // whole seconds below 10 get no ".0"
      {5.26f, " 0:05.3"},
      {9.96f, " 0:10.0"},  // rounds up to whole seconds from 10: ".0" behind
      {10.0f, " 0:10.0"},
      {45.25f, " 0:45.3"},  // ten to the power 1 is exactly 10
      {45.3f, " 0:45.3"},
      {45.1f, " 0:45.1"},  // held just below 45.1, within a tenth of 45: no ".0" behind a tenth
      {12.1f, " 0:12.1"},  // held above 12.1
      {59.94f, " 0:59.9"},
      {65.3f, " 1:05.3"},
      {72.0f, " 1:12.0"},
      {59.96f, " 1:00.0"},  // the rounded seconds carry into the minutes
      {119.96f, " 2:00.0"},
      {599.96f, "10:00.0"},  // and the minutes' text widens
      {540.0f, " 9:00.0"},
      {600.0f, "10:00.0"},
      {6000.5f, "100:00.5"},
      // A negative time: the minus sign in the sign position, then the magnitude's text.
      {-5.0f, "-0:05"},
      {-45.0f, "-0:45.0"},
      {-65.3f, "-1:05.3"},
      {-59.96f, "-1:00.0"},
      {-600.0f, "-10:00.0"},  // before ten minutes and more
      {-0.05f, "-0:00.1"},    // held just above 0.05: a tenth
      {-0.04f, " 0:00.0"},    // nothing left once rounded: no sign
      {-0.0f, " 0:00.0"},
      {-1e9f, "-1.666667E+07:40.0"},
      {59999940.0f, "999999:00.0"},
      {1e9f, "1.666667E+07:40.0"},  // ten million minutes or more: exponent form
  };
  for (const Case& c : cases) EXPECT_EQ(lap_time_text(c.time, 1.0f), c.text) << c.time;
}

TEST(LapTimeText, OtherDecimals) {
  EXPECT_EQ(lap_time_text(0.04f, 0.0f), " 0:00");  // below a tenth, no decimals
  EXPECT_EQ(lap_time_text(0.3f, 0.0f), " 0:00");   // a tenth to a second, no decimals
  EXPECT_EQ(lap_time_text(12.0f, 0.0f), " 0:12");  // ".0" only with one decimal
  EXPECT_EQ(lap_time_text(12.345f, 2.0f), " 0:12.35");
  EXPECT_EQ(lap_time_text(59.6f, 0.0f), " 1:00");  // the carry whatever the decimals
  EXPECT_EQ(lap_time_text(59.996f, 2.0f), " 1:00.0");
  EXPECT_EQ(lap_time_text(-0.4f, 0.0f), " 0:00");  // rounds to nothing: no sign
}

}  // namespace
}  // namespace veltrano
