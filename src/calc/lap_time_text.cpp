#include "calc/lap_time_text.h"

#include "numbers/blanks.h"
#include "numbers/joined.h"
#include "numbers/number_text.h"
#include "numbers/numeric.h"

namespace veltrano {

namespace {

std::string trimmed_text(float value) {
  return std::string(without_leading_blanks(plain_number_text(value)));
}

std::string seconds_part(float seconds, float decimals) {
  const float tenth = 0.1f;
  if (Intermediate{seconds} < Intermediate{tenth}) return decimals > 0.0f ? "00.0" : "00";
  if (Intermediate{seconds} < 1.0f)
    return decimals > 0.0f ? joined({"00", trimmed_text(seconds)}) : "00";
  if (Intermediate{seconds} < 10.0f) return joined({"0", trimmed_text(seconds)});
  const Intermediate whole = floor_of(Intermediate{seconds});
  const std::string text = trimmed_text(seconds);
  // The bounds are meant to catch whole seconds, but a time held just below a
  // tenth past one (45.1) passes them too; it keeps its own tenth, never "45.1.0".
  if (whole > Intermediate{seconds} - Intermediate{tenth} &&
      whole < Intermediate{seconds} + Intermediate{tenth} && decimals == 1.0f &&
      text.find('.') == std::string::npos)
    return joined({text, ".0"});
  return text;
}

std::string minutes_part(float minutes) {
  if (minutes > 0.0f && minutes < 10.0f) return joined({" ", trimmed_text(minutes)});
  if (minutes < 1.0f) return " 0";
  return trimmed_text(minutes);
}

}  // namespace

std::string lap_time_text(float time, float decimals) {
  // A negative time is its magnitude's text behind a minus sign: worked out from
  // the time itself, the floor would show -5 as a plausible 0:55.0.
  const bool negative = time < 0.0f;
  const float magnitude = negative ? -time : time;
  float minutes = store(floor_of(Intermediate{magnitude} / 60.0f));
  float seconds = store(Intermediate{magnitude} - Intermediate{minutes} * 60.0f);
  const Intermediate scale = ten_to_the_power(decimals);
  seconds = store(floor_of(Intermediate{seconds} * scale + 0.5f) / scale);
  // 59.96 rounds to 60.0 seconds, which is the next minute.
  if (seconds >= 60.0f) {
    minutes = store(Intermediate{minutes} + 1.0f);
    seconds = store(Intermediate{seconds} - 60.0f);
  }
  std::string text = joined({minutes_part(minutes), ":", seconds_part(seconds, decimals)});
  // Nothing left to be negative (-0.04): no sign.
  if (!negative || (minutes == 0.0f && seconds == 0.0f)) return text;
  // The sign takes the blank that keeps the colon in place, or stands before ten minutes and more.
  if (text.front() == ' ') {
    text.front() = '-';
    return text;
  }
  return joined({"-", text});
}

}  // namespace veltrano
