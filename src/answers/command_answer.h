// What the command line answers without keys: the rows the screen would show for
// the values given, or the same texts as comma-separated values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/calculator_state.h"
#include "numbers/mask.h"

namespace veltrano {

// How comma-separated values are written: "," between fields and "." for
// the point, or for a spreadsheet set to a decimal-comma language ";" and ","
// ("45,3;59,60;0,750"), which it reads as numbers.
struct CsvStyle {
  bool decimal_comma = false;
  std::string_view separator() const { return decimal_comma ? ";" : ","; }
  // A row of spreadsheet_number's numbers, written with "." and `separator()`,
  // in this style.
  std::string numbers(std::string row) const;
};

// Two of lap time, speed and length (a value of 0 counts as not given, as on
// the screen), and how to show what they give.
struct ValuesRequest {
  CalculatorState values;  // the unit system and the values as given
  bool table = false;      // the table page's rows instead of the value panel's
  bool csv = false;        // comma-separated values with a header line
  CsvStyle style;          // how the CSV is written
};

struct Answer {
  std::string text;     // for standard output
  std::string problem;  // why there is nothing to show (the status is then 2), or ""
};

// The value panel's rows 5 to 8 as the screen shows them after key 6, or the
// table page's rows after key 7 (the lap time or the length worked out first
// when it is the one missing, as key 6 would); trailing blanks trimmed. With
// `csv`, the same values as numbers a spreadsheet adds, after a header line
// that names their units: the lap time in seconds, the speed and the length
// with the decimals the screen shows, written in full. Needs at least two
// values given, and for the value panel not three.
Answer answer_values(const ValuesRequest& request);

// What a log's answers share with the value answer: the CSV header and a row
// of the value panel's texts.
std::string csv_value_header(int16_t unit_system, const CsvStyle& style = {});
std::string csv_value_row(const CalculatorState& state, const CsvStyle& style = {});

// Works out the missing value as key 6 does; when the result is no
// single-precision number, what it would have been ("an average speed").
const char* work_out(CalculatorState& state);

// The word a mask writes after its field: "mph", "kilometers".
std::string unit_word(const Mask& mask);

// "60.00 mph": the speed (or with `speed` false the length) of `state` with
// the value panel's decimals and unit, and every digit where its field would
// show "%" ("540000.00 mph").
std::string value_with_unit_text(const CalculatorState& state, bool speed);

}  // namespace veltrano
