// A timing log answered a line at a time: each lap time with the speed or the
// length given works out the third, as key 6 does, and gives a CSV row or a
// lap of the session's summary. Memory stays the same however long the log or
// its lines (but for the summary's four bytes a lap).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculator_state.h"
#include "log/lap_summary.h"
#include "log/log_columns.h"
#include "log/log_fields.h"
#include "log/log_format.h"
#include "log/log_lines.h"

namespace veltrano {

class LapTimeLog {
 public:
  enum Output {
    kCsv,      // a header, then a row for each lap answered
    kSummary,  // the session's summary at the end
  };

  // `values`: the unit system and one of speed and length.
  LapTimeLog(const CalculatorState& values, const LogFormat& format, Output output);

  // The next bytes of the log: the CSV header once the first line tells it
  // and a row for each line answered, and a message for each line refused
  // (its number, the text, what is wrong), each ended by "\n".
  void take(std::string_view bytes, std::string& rows, std::string& refusals);
  // After the last bytes: the last line, when no line end closed it; the
  // header of an empty log, or the summary.
  void finish(std::string& rows, std::string& refusals);
  bool any_refused() const { return any_refused_; }
  // The first line leaves the lap time's column unknown: nothing more is answered.
  bool stopped() const { return stopped_; }
  // The first line's fields once it has been read (a header's names, or the
  // first lap's), and whether it was a header: for a reader that offers the
  // columns to choose from.
  const std::vector<std::string>& first_fields() const { return first_fields_; }
  bool first_is_header() const { return first_is_header_; }
  // The columns found in it; nullopt before, and when it left them unknown.
  const std::optional<LogColumns>& columns() const { return columns_; }

 private:
  void answer_line(const LogLine& line, std::string& rows, std::string& refusals);
  // The first line other than a comment or blanks: the header, or the first
  // lap; whether it is a lap to answer.
  bool read_columns(const LogLine& line, std::string& rows, std::string& refusals);
  // The held blank-separated header split at last: as one name (a log of one
  // column) when `one_name`, else at its blanks; then its columns.
  bool settle_blank_header(bool one_name, std::string& rows, std::string& refusals);
  // The columns of the first line, its fields in fields_.
  bool settle_columns(uint64_t line_number, bool header, std::string& rows, std::string& refusals);
  void answer_lap(const LogLine& line, std::string& rows, std::string& refusals);
  void refuse(const LogLine& line, std::string_view text, std::string_view problem,
              std::string& refusals);
  void write_header(std::string& rows);

  CalculatorState values_;
  LogFormat format_;
  Output output_;
  LogLines lines_;
  std::vector<std::string> fields_;  // the line's, their capacity kept for the next
  Separator separator_ = Separator::kNone;
  std::optional<LogColumns> columns_;  // known once the first line was read
  // A header whose only separator is blanks, held until the first lap tells
  // whether it is one name with blanks inside ("Lap time") or several.
  struct HeldHeader {
    std::string text;
    uint64_t line_number;
  };
  std::optional<HeldHeader> blank_header_;
  std::vector<std::string> first_fields_;
  bool first_is_header_ = false;
  bool header_written_ = false;
  LapSummary summary_;
  bool any_refused_ = false;
  bool stopped_ = false;
};

}  // namespace veltrano
