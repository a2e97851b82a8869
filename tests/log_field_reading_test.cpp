// A log's fields read strictly, and to the digit as --lap reads the same time.
#include "log/log_field_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrano {
namespace {

// Expected values are not written as numbers but as an equivalent typed time, which read_lap_time
// turns into the value to match. So 1:00:05.5 is 3605.5 seconds, the same as 60:05.5. The leading
// part may pass 59, as in 75:00, but once hours are given the minutes may not: 1:60:00 is refused.
TEST(LogFieldReading, LapTime) {
  const struct {
    const char* field;
    // Lets a comma stand for the decimal point without taking the point away: 45,3 needs it, 45.3
    // is read either way, and 45,3,1 is refused even with it.
    bool decimal_comma;
    ValueStatus status;
    const char* same_as;  // what --lap reads to the same value
  } cases[] = {
      {"45", false, ValueStatus::kAccepted, "45"},
      {"45.321", false, ValueStatus::kAccepted, "45.321"},
      {".5", false, ValueStatus::kAccepted, ".5"},
      {"5.", false, ValueStatus::kAccepted, "5."},
      {"-45", false, ValueStatus::kAccepted, "-45"},
      {"+45", false, ValueStatus::kAccepted, "45"},
      {"4.53e1", false, ValueStatus::kAccepted, "45.3"},
      {"453E-1", false, ValueStatus::kAccepted, "45.3"},
      {"45.30000001", false, ValueStatus::kAccepted, "45.3"},
      {"1:05.3", false, ValueStatus::kAccepted, "1:05.3"},
      {"1:5", false, ValueStatus::kAccepted, "1:05"},
      {"-1:05.3", false, ValueStatus::kAccepted, "-1:05.3"},
      {"75:00", false, ValueStatus::kAccepted, "75:00"},
      {"1:00:05.5", false, ValueStatus::kAccepted, "60:05.5"},  // h:mm:ss
      {"0:01:05.3", false, ValueStatus::kAccepted, "1:05.3"},
      {"45,3", true, ValueStatus::kAccepted, "45.3"},
      {"45.3", true, ValueStatus::kAccepted, "45.3"},
      {"1:05,3", true, ValueStatus::kAccepted, "1:05.3"},
      {"0", false, ValueStatus::kAccepted, "0"},
      {"3.4e38", false, ValueStatus::kAccepted, "3.4e38"},
      {"1e39", false, ValueStatus::kOverflow, nullptr},  // beyond the largest single
      {"1:60", false, ValueStatus::kSecondsOutOfRange, nullptr},
      {"1:60:00", false, ValueStatus::kMinutesOutOfRange, nullptr},
      {"1:00:60", false, ValueStatus::kSecondsOutOfRange, nullptr},
      // Not wholly one number: what a typed answer would join, cut or mark.
      {"45,3", false, ValueStatus::kNotANumber, nullptr},
      {"45 3", false, ValueStatus::kNotANumber, nullptr},
      {" 45", false, ValueStatus::kNotANumber, nullptr},
      {"45%", false, ValueStatus::kNotANumber, nullptr},
      {"45!", false, ValueStatus::kNotANumber, nullptr},
      {"&H10", false, ValueStatus::kNotANumber, nullptr},
      {"4.5.3", false, ValueStatus::kNotANumber, nullptr},
      {"45D0", false, ValueStatus::kNotANumber, nullptr},
      {"45e", false, ValueStatus::kNotANumber, nullptr},
      {"", false, ValueStatus::kNotANumber, nullptr},
      {"-", false, ValueStatus::kNotANumber, nullptr},
      {".", false, ValueStatus::kNotANumber, nullptr},
      {"--45", false, ValueStatus::kNotANumber, nullptr},
      {"1:-5", false, ValueStatus::kNotANumber, nullptr},
      {"1:5e1", false, ValueStatus::kNotANumber, nullptr},
      {"1.5:00", false, ValueStatus::kNotANumber, nullptr},
      {":45", false, ValueStatus::kNotANumber, nullptr},
      {"1:", false, ValueStatus::kNotANumber, nullptr},
      {"1::5", false, ValueStatus::kNotANumber, nullptr},
      {"1:2:3:4", false, ValueStatus::kNotANumber, nullptr},
      {"45,3,1", true, ValueStatus::kNotANumber, nullptr},
  };
  for (const auto& c : cases) {
    const ValueReading got = read_log_lap_time(c.field, c.decimal_comma);
    EXPECT_EQ(got.status, c.status) << c.field;
    // Refused fields have no typed equivalent, so for them the status alone is checked and the
    // value left in the reading is not relied on.
    if (!c.same_as) continue;
    const ValueReading typed = read_lap_time(c.same_as);
    // A refused typed form has no value to compare with. ASSERT ends the whole test here, so the
    // cases after it are not run.
    ASSERT_TRUE(typed.accepted()) << c.same_as;
    // Equality is exact, with no tolerance: 4.53e1, 453E-1 and 45.30000001 must each come out as
    // the very value that 45.3 gives.
    EXPECT_EQ(got.value, typed.value) << c.field;
  }
  // Kept out of the table because its fields are plain C strings, which would end at the NUL and
  // leave an acceptable "4". The octal escape takes three digits at most, so the literal is 4,
  // NUL, 5, and the length of 3 carries all of them.
  EXPECT_EQ(read_log_lap_time(std::string_view("4\0005", 3), false).status,
            ValueStatus::kNotANumber);  // a NUL inside
}

// Digits alone make a lap number, leading zeros included; a sign, a point or an empty field does
// not. The blank in "1 " is refused here, though split_fields cuts the blanks around an unquoted
// field before it would get this far.
TEST(LogFieldReading, LapNumber) {
  EXPECT_TRUE(is_lap_number("1"));
  EXPECT_TRUE(is_lap_number("007"));
  EXPECT_FALSE(is_lap_number(""));
  EXPECT_FALSE(is_lap_number("1.0"));
  EXPECT_FALSE(is_lap_number("-1"));
  EXPECT_FALSE(is_lap_number("1 "));
  EXPECT_FALSE(is_lap_number("Out"));
}

}  // namespace
}  // namespace veltrano
