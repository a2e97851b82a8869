// What the command line answers without keys: the rows the screen would show for
// the values given, or the same texts as comma-separated values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "calc/calculator_state.h"

namespace veltrano {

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
Answer answer_values(const AnswerRequest& request);

// A log of lap times, one a line, answered a line at a time: each lap time
// with the speed or the length given works out the third, as key 6 does, and
// gives a CSV row. Memory stays the same however long the log or its lines.
class LapTimeLog {
 public:
  // The longest first field a line may have: the longest typed answer.
  static constexpr size_t kLongestLapTime = 255;

  // `values`: the unit system and one of speed and length.
  explicit LapTimeLog(const CalculatorState& values) : values_(values) {}

  std::string header() const;
  // The next bytes of the log: a row for each line answered, and a message for
  // each line refused (its number, the text, what is wrong), each ended by "\n".
  void take(std::string_view bytes, std::string& rows, std::string& refusals);
  // After the last bytes: the last line, when no line end closed it.
  void finish(std::string& rows, std::string& refusals);
  bool any_refused() const { return any_refused_; }

 private:
  void end_line(std::string& rows, std::string& refusals);

  CalculatorState values_;
  std::string field_;       // the line's first field, up to one byte past the longest
  bool field_cut_ = false;  // bytes of the first field were dropped: too long
  bool in_first_field_ = true;
  bool blank_ = true;            // nothing but blanks on the line so far
  uint64_t line_ = 0;            // lines ended so far
  bool header_possible_ = true;  // no line but blank ones yet: a header may come
  bool any_refused_ = false;
};

}  // namespace veltrano
