/*
 * Reads a value from text and pairs it with a problem message that stays empty on success. A lap
 * time without a colon goes straight to the plain number reader; one with a colon is split, and
 * each part passes through that same reader before the two are combined.
 */
#include "app/command_value.h"

#include <cmath>

#include "numbers/blanks.h"
#include "numbers/number_answer.h"
#include "numbers/numeric.h"

namespace veltrano {

namespace {

using L = Intermediate;

}  // namespace

ValueReading read_value(std::string_view text) {
  const NumberAnswer answer = convert_number(text);
  switch (answer.status) {
    case NumberAnswer::Status::kAccepted:
      return {answer.value, ""};
    case NumberAnswer::Status::kOverflow:
      return {0.0f, "is out of range (Overflow)"};
    case NumberAnswer::Status::kTypeMismatch:
      return {0.0f, "does not fit its type mark (Type mismatch)"};
    case NumberAnswer::Status::kRedo:
      break;
  }
  return {0.0f, "is not a number"};
}

ValueReading read_lap_time(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return read_value(text);

  // The sign comes first after any blanks; blanks around each part are a typed answer's own.
  std::string_view minutes_text = without_leading_blanks(text.substr(0, colon));
  // The sign is taken off first and applied to the whole time at the end: "-0:30" must give -30,
  // and a minutes value of 0 could not carry it.
  const bool negative = minutes_text.starts_with('-');
  if (negative || minutes_text.starts_with('+')) minutes_text.remove_prefix(1);
  const std::string_view seconds_text = text.substr(colon + 1);
  // An empty text reads as 0, so without this test ":30" and "1:" would be accepted.
  if (without_leading_blanks(minutes_text).empty() || without_leading_blanks(seconds_text).empty())
    return {0.0f, "is not a number"};

  const ValueReading minutes = read_value(minutes_text);
  if (!minutes.problem.empty()) return minutes;
  const ValueReading seconds = read_value(seconds_text);
  if (!seconds.problem.empty()) return seconds;
  // A second sign, as in "--1:05", is still in the text here and fails as negative minutes.
  if (!(minutes.value >= 0.0f) || floor_of(L{minutes.value}) != L{minutes.value})
    return {0.0f, "has minutes that are not a whole number of 0 or more"};
  if (!(seconds.value >= 0.0f && seconds.value < 60.0f))
    return {0.0f, "has seconds outside 0 to under 60"};

  // "1:05.3" gives 1 x 60 + 5.3 = 65.3. Minutes that fit a single alone may not fit once
  // multiplied by 60, hence the range test after it.
  const float time = store(L{minutes.value} * 60.0f + L{seconds.value});
  if (!std::isfinite(time)) return {0.0f, "is out of range (Overflow)"};
  return {negative && time != 0.0f ? -time : time, ""};  // "-0:00" reads 0, as "-0" does
}

}  // namespace veltrano
