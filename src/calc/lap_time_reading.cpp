#include "calc/lap_time_reading.h"

#include <cfloat>
#include <cmath>

#include "numbers/blanks.h"
#include "numbers/joined.h"
#include "numbers/number_answer.h"
#include "numbers/numeric.h"

namespace veltrano {

namespace {

using L = Intermediate;

// A typed answer's status as a value's.
ValueStatus value_status(NumberStatus status) {
  switch (status) {
    case NumberStatus::kAccepted:
      return ValueStatus::kAccepted;
    case NumberStatus::kOverflow:
      return ValueStatus::kOverflow;
    case NumberStatus::kTypeMismatch:
      return ValueStatus::kTypeMismatch;
    case NumberStatus::kRedo:
      break;
  }
  return ValueStatus::kNotANumber;
}

// Whether `minutes`, 0 or more, is whole: a single below 2^24 is whole when its
// floor, which is exact, is itself; from there on every single is.
bool is_whole(float minutes) {
  if (minutes < 16777216.0f) return std::floor(minutes) == minutes;
  return floor_of(L{minutes}) == L{minutes};  // and infinity, as the exact arithmetic takes it
}

// minutes x 60 + seconds, rounded once: `seconds` from 0 to 60.
float minutes_and_seconds(float minutes, float seconds) {
#if FLT_EVAL_METHOD == 0
  // The usual lap: whole minutes below 2^24 (their product with 60 exact as a
  // double) and a sum that the double holds exactly (the second operand is
  // no larger than the first, so the sum less the first is exact, and equals
  // the second only when the sum is). The exact sum rounded once to a single
  // is what the exact arithmetic gives; zeros are left to it, for their signs.
  if (minutes < 16777216.0f && (minutes != 0.0f || seconds != 0.0f)) {
    const double whole = static_cast<double>(minutes) * 60.0;
    const double sum = whole + static_cast<double>(seconds);
    if (sum - whole == static_cast<double>(seconds)) return static_cast<float>(sum);
  }
#endif
  return store(L{minutes} * 60.0f + L{seconds});
}

}  // namespace

std::string value_status_text(ValueStatus status) {
  switch (status) {
    case ValueStatus::kAccepted:
      break;
    case ValueStatus::kOverflow:
      return joined({"is out of range (", number_status_text(NumberStatus::kOverflow), ")"});
    case ValueStatus::kTypeMismatch:
      return joined(
          {"does not fit its type mark (", number_status_text(NumberStatus::kTypeMismatch), ")"});
    case ValueStatus::kNotANumber:
      return "is not a number";
    case ValueStatus::kMinutesNotWhole:
      return "has minutes that are not a whole number of 0 or more";
    case ValueStatus::kSecondsOutOfRange:
      return "has seconds outside 0 to under 60";
    case ValueStatus::kMinutesOutOfRange:
      return "has minutes outside 0 to under 60";
  }
  return "";
}

ValueReading read_value(std::string_view text) {
  const NumberAnswer answer = convert_number(text);
  return {value_status(answer.status), answer.value};
}

ValueReading read_lap_time(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return read_value(text);

  // The sign comes first after any blanks; blanks around each part are a typed answer's own.
  std::string_view minutes_text = without_leading_blanks(text.substr(0, colon));
  const bool negative = minutes_text.starts_with('-');
  if (negative || minutes_text.starts_with('+')) minutes_text.remove_prefix(1);
  const std::string_view seconds_text = text.substr(colon + 1);
  if (without_leading_blanks(minutes_text).empty() || without_leading_blanks(seconds_text).empty())
    return {ValueStatus::kNotANumber, 0.0f};

  const ValueReading minutes = read_value(minutes_text);
  if (!minutes.accepted()) return minutes;
  const ValueReading seconds = read_value(seconds_text);
  if (!seconds.accepted()) return seconds;
  return lap_time_of(minutes.value, seconds.value, seconds_text, negative);
}

ValueReading lap_time_of(float minutes, float seconds, std::string_view seconds_text,
                         bool negative) {
  if (!(minutes >= 0.0f) || !is_whole(minutes)) return {ValueStatus::kMinutesNotWhole, 0.0f};
  // Seconds written below 60 that reach it only when stored (59.999999999) carry
  // into the next minute, as the lap time text carries seconds that round to 60.
  const bool under_a_minute =
      seconds < 60.0f || (seconds == 60.0f && written_below(seconds_text, 60));
  if (!(seconds >= 0.0f && under_a_minute)) return {ValueStatus::kSecondsOutOfRange, 0.0f};

  const float time = minutes_and_seconds(minutes, seconds);
  if (!std::isfinite(time)) return {ValueStatus::kOverflow, 0.0f};
  // "-0:00" reads 0, as "-0" does.
  return {ValueStatus::kAccepted, negative && time != 0.0f ? -time : time};
}

}  // namespace veltrano
