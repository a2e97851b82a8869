// A value given on the command line or in a log of lap times, read as a typed
// answer is; a lap time may also be minutes and seconds, as the screen shows it.
#pragma once

#include <cstddef>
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

// How a lap time may be written. Either way it is seconds, "m:ss" or (in a
// log) "h:mm:ss", a sign before all of it, and the seconds' digits are read by
// the rules of a typed answer, so that the same digits give the same time.
enum class LapTimeForm {
  // --lap: seconds as any typed answer ("65.3", "&H41"), or minutes and
  // seconds each one, blanks around them as a typed answer has them (" - 1 : 05 ").
  kTypedAnswer,
  // A log's field, wholly one number: seconds as digits with one point and an
  // optional e exponent ("45.3", "4.53e1"); whole minutes of m:ss and whole
  // hours and minutes under 60 of h:mm:ss as digits alone, their seconds
  // without an exponent; no blanks, type marks, &H or D exponents.
  kLogField,
};

struct LapTimeSyntax {
  LapTimeForm form = LapTimeForm::kTypedAnswer;
  bool decimal_comma = false;  // a log's "," as the point too ("45,3")
  // A log's seconds alone written as milliseconds ("65300" for 65.3), read
  // as the same digits with the point three places on; minutes and seconds
  // ("1:05.3") are what they say.
  bool milliseconds = false;
};

// A lap time read, and where the reading stopped: the text's end when all of
// it is the lap time; else where the text stopped being one, or the part that
// is a number but none that fits (a value beyond the singles, "1:75").
struct LapTimeReading : ValueReading {
  size_t end = 0;
};

// The lap time that the whole of `text` writes. m:ss is a whole number of
// minutes and seconds from 0 to under 60 as written; the time is minutes x 60
// + seconds, worked out as the calculations do, so seconds that reach 60 only
// when stored ("1:59.999999999") give the next minute (120); h:mm:ss is
// h x 60 + mm minutes first.
LapTimeReading read_lap_time(std::string_view text, const LapTimeSyntax& syntax = {});

}  // namespace veltrano
