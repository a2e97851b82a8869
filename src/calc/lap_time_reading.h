// A value given on the command line or in a log of lap times, read as a typed
// answer is; a lap time may also be minutes and seconds, as the screen shows it.
#pragma once

#include <string>
#include <string_view>

#include "numbers/reading.h"

namespace veltrano {

// Why a value given outside is none, or that it is one: a typed answer's
// reasons (NumberStatus), and a lap time's own.
enum class ValueStatus {
  kAccepted,
  kOverflow,           // beyond the largest single, also minutes and seconds added up
  kTypeMismatch,       // a type mark the number does not fit
  kNotANumber,         // NumberStatus::kRedo, also a colon without minutes or seconds
  kMinutesNotWhole,    // a lap time's minutes below 0 or with a fraction
  kSecondsOutOfRange,  // a lap time's seconds below 0, or 60 and more
  kMinutesOutOfRange,  // a log's h:mm:ss with minutes of 60 or more
};

// What a refusal says after the value: "is not a number", or a typed answer's
// message in brackets, "is out of range (Overflow)". Nothing for kAccepted.
std::string value_status_text(ValueStatus status);

using ValueReading = Reading<float, ValueStatus>;

// A number by the rules of a typed answer: "1.5", "2E3", "&H10", "" (0).
ValueReading read_value(std::string_view text);

// A number as read_value reads it, or minutes and seconds, "1:05.3": a whole
// number of minutes and seconds from 0 to under 60 as written, with an optional
// sign before both. The time is minutes x 60 + seconds, worked out as the
// calculations do, so seconds that reach 60 only when stored ("1:59.999999999")
// give the next minute (120).
ValueReading read_lap_time(std::string_view text);

// The lap time of `minutes` and `seconds` read apart, as read_lap_time works it
// out: refused unless the minutes are whole and 0 or more and the seconds, as
// `seconds_text` writes them, 0 to under 60; `negative` for a sign before both.
ValueReading lap_time_of(float minutes, float seconds, std::string_view seconds_text,
                         bool negative);

}  // namespace veltrano
