#include "calc/lap_time_reading.h"

#include <cmath>
#include <optional>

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

LapTimeReading none(ValueStatus status, size_t end) { return {{status, 0.0f}, end}; }

// The lap time of whole `minutes` and `seconds` read apart: refused unless the
// minutes are whole and 0 or more and the seconds, as written, 0 to under 60.
// `negative` for a sign before both; `end` where the text of them ends.
LapTimeReading clock_time(float minutes, const NumberRead& seconds, bool negative, size_t end) {
  if (!(minutes >= 0.0f) || floor_of(L{minutes}) != L{minutes})
    return none(ValueStatus::kMinutesNotWhole, end);
  // Seconds written below 60 that reach it only when stored (59.999999999) carry
  // into the next minute, as the lap time text carries seconds that round to 60.
  const bool under_a_minute =
      seconds.value < 60.0f || (seconds.value == 60.0f && written_below(seconds, 60));
  if (!(seconds.value >= 0.0f && under_a_minute)) return none(ValueStatus::kSecondsOutOfRange, end);

  const float time = store(L{minutes} * 60.0f + L{seconds.value});
  if (!std::isfinite(time)) return none(ValueStatus::kOverflow, end);
  // "-0:00" reads 0, as "-0" does.
  return {{ValueStatus::kAccepted, negative && time != 0.0f ? -time : time}, end};
}

// A part of a typed lap time, `part_text` at `offset` in the lap time's text,
// judged as a typed answer is: its own refusal first, then anything left after it.
std::optional<LapTimeReading> refused_part(const NumberRead& part, std::string_view part_text,
                                           size_t offset) {
  if (part.status != NumberStatus::kAccepted)
    return none(value_status(part.status), offset + part.end);
  if (part.end != part_text.size()) return none(ValueStatus::kNotANumber, offset + part.end);
  return std::nullopt;
}

// Seconds alone are the whole text as a typed answer; with a colon, each part
// is one, refused as a prompt would refuse it, the minutes before the seconds.
LapTimeReading typed_lap_time(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    const NumberRead seconds = read_number(text, kTypedAnswer);
    if (const auto refused = refused_part(seconds, text, 0)) return *refused;
    return {{ValueStatus::kAccepted, seconds.value}, text.size()};
  }
  // The sign comes first after any blanks; blanks around each part are a typed answer's own.
  size_t at = text.find_first_not_of(' ');
  const bool negative = text[at] == '-';
  if (negative || text[at] == '+') ++at;
  const std::string_view minutes_text = text.substr(at, colon - at);
  const std::string_view seconds_text = text.substr(colon + 1);
  if (without_leading_blanks(minutes_text).empty() || without_leading_blanks(seconds_text).empty())
    return none(ValueStatus::kNotANumber, at);
  const NumberRead minutes = read_number(minutes_text, kTypedAnswer);
  if (const auto refused = refused_part(minutes, minutes_text, at)) return *refused;
  // Minutes and seconds, no hours: a second colon ends the seconds too soon.
  const NumberRead seconds = read_number(seconds_text, kTypedAnswer);
  if (const auto refused = refused_part(seconds, seconds_text, colon + 1)) return *refused;
  return clock_time(minutes.value, seconds, negative, text.size());
}

// A field's shape is checked whole before any part's value: "1e39x" is no
// number at all, where "1e39" is one out of range.
LapTimeReading log_field_lap_time(std::string_view text, bool decimal_comma, bool milliseconds) {
  // Milliseconds are a thousandth of the seconds the same digits write.
  constexpr int kMillisecondsPower = -3;
  const NumberSyntax seconds_alone{.comma_is_point = decimal_comma,
                                   .power_of_ten = milliseconds ? kMillisecondsPower : 0};
  const NumberSyntax clock_seconds{.exponent = false, .comma_is_point = decimal_comma};
  const NumberSyntax whole{.fraction = false, .exponent = false};
  const bool negative = text.starts_with('-');
  size_t at = negative || text.starts_with('+') ? 1 : 0;
  // The next part, read from `at` on; false where there is none in `syntax`
  // or (`colon`) no colon after it.
  const auto take = [&text, &at](const NumberSyntax& syntax, bool colon, NumberRead& part) {
    part = read_number(text.substr(at), syntax);
    at += part.end;
    if (part.status == NumberStatus::kRedo) return false;
    if (!colon) return at == text.size();
    if (at == text.size() || text[at] != ':') return false;
    ++at;
    return true;
  };
  NumberRead seconds;
  if (text.find(':', at) == std::string_view::npos) {
    if (!take(seconds_alone, false, seconds)) return none(ValueStatus::kNotANumber, at);
    if (seconds.status != NumberStatus::kAccepted) return none(value_status(seconds.status), at);
    const float time = seconds.value;
    return {{ValueStatus::kAccepted, negative && time != 0.0f ? -time : time}, at};
  }
  NumberRead first;  // the hours, or the minutes
  if (!take(whole, true, first)) return none(ValueStatus::kNotANumber, at);
  std::optional<NumberRead> after_hours;
  if (text.find(':', at) != std::string_view::npos && !take(whole, true, after_hours.emplace()))
    return none(ValueStatus::kNotANumber, at);
  if (!take(clock_seconds, false, seconds)) return none(ValueStatus::kNotANumber, at);

  // Digits alone can only be too large.
  for (const NumberRead& part : {first, after_hours.value_or(first), seconds})
    if (part.status != NumberStatus::kAccepted) return none(value_status(part.status), at);
  float minutes = first.value;
  if (after_hours) {
    if (!(after_hours->value < 60.0f)) return none(ValueStatus::kMinutesOutOfRange, at);
    minutes = store(L{first.value} * 60.0f + L{after_hours->value});
  }
  return clock_time(minutes, seconds, negative, at);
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

LapTimeReading read_lap_time(std::string_view text, const LapTimeSyntax& syntax) {
  switch (syntax.form) {
    case LapTimeForm::kTypedAnswer:
      break;
    case LapTimeForm::kLogField:
      return log_field_lap_time(text, syntax.decimal_comma, syntax.milliseconds);
  }
  return typed_lap_time(text);
}

}  // namespace veltrano
