// A timing log answered a record at a time: each lap time with the speed or
// the length given works out the third, as key 6 does, and gives a CSV row or
// a lap of the session's summary. Bytes in (UTF-8, or UTF-16 with its mark),
// rows, refusals and the summary out; no stream is touched here. Memory stays
// the same however long the log or its lines, but for the summary's laps by
// distinct time (and one a value of --group).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "answers/command_answer.h"
#include "calc/calculator_state.h"
#include "log/lap_summary.h"
#include "log/log_columns.h"
#include "log/log_decoding.h"
#include "log/log_fields.h"
#include "log/log_format.h"
#include "log/log_lines.h"
#include "log/session_export.h"

namespace veltrano {

class LapTimeLog {
 public:
  enum Output {
    kCsv,      // a header, then a row for each lap answered
    kSummary,  // the session's summary at the end (one a value of --group)
  };

  // A lap time of an hour or more is a time of day, not a lap: a lap chart's
  // start, a timestamp, or milliseconds read as seconds.
  static constexpr float kLongestLap = 3600.0f;

  // `values`: the unit system and one of speed and length; `style`: how the
  // CSV is written.
  LapTimeLog(const CalculatorState& values, const LogFormat& format, Output output,
             const CsvStyle& style = {});

  // The next bytes of the log: the CSV header once the first record tells it
  // and a row for each record answered, and a message for each refused (its
  // line number, the text, what is wrong), each ended by "\n". May throw
  // std::bad_alloc, where the summary's laps outgrow the memory there is.
  void take(std::string_view bytes, std::string& rows, std::string& refusals);
  // After the last bytes: the last record, when no line end closed it; the
  // header of an empty log, or the summary.
  void finish(std::string& rows, std::string& refusals);
  bool any_refused() const { return any_refused_; }
  // The first record leaves the lap time's column unknown, or the bytes are
  // no text to read: nothing more is answered.
  bool stopped() const { return stopped_; }
  // The first line's fields once it has been read (a header's names, or the
  // first lap's), and whether it was a header: for a reader that offers the
  // columns to choose from.
  const std::vector<std::string>& first_fields() const { return first_fields_; }
  bool first_is_header() const { return first_is_header_; }
  // The columns found in it; nullopt before, and when it left them unknown.
  const std::optional<LogColumns>& columns() const { return columns_; }

 private:
  // What is kept of a record until it can be answered: its text and the
  // number of its first line.
  struct HeldRecord {
    std::string text;
    uint64_t line_number;
  };

  void answer_text(std::string_view text, std::string& rows, std::string& refusals);
  void answer_line(const LogLine& line, std::string& rows, std::string& refusals);
  // A record whole: a line, or the lines a quoted field's line ends joined.
  void answer_record(uint64_t line_number, std::string_view text, std::string& rows,
                     std::string& refusals);
  // Whether `text` ends inside a quoted field: the record goes on in the next line.
  bool quote_left_open(std::string_view text);
  // The first record other than a comment or blanks: the header, the first
  // lap, or a session export's first row; whether it is a lap to answer.
  bool read_columns(uint64_t line_number, std::string_view text, std::string& rows,
                    std::string& refusals);
  // The held blank-separated header split at last: as one name (a log of one
  // column) when `one_name`, else at its blanks; then its columns.
  bool settle_blank_header(bool one_name, std::string& rows, std::string& refusals);
  // The columns of the first record, its fields in fields_.
  bool settle_columns(uint64_t line_number, bool header, std::string& rows, std::string& refusals);
  // The record's fields in fields_; false after its refusal.
  bool split_record(uint64_t line_number, std::string_view text, std::string& refusals);
  void answer_session_row(uint64_t line_number, std::string_view text, std::string& rows,
                          std::string& refusals);
  void end_session(uint64_t line_number, std::string& rows, std::string& refusals);
  // The laps a session export's row (on `line_number`) or its end gave.
  void answer_session_laps(uint64_t line_number, std::string& rows, std::string& refusals);
  void answer_fields(uint64_t line_number, std::string_view text, std::string& rows,
                     std::string& refusals);
  // One lap: its time's field, its number when the log gives one, its
  // group's value with --group.
  void answer_lap(uint64_t line_number, std::string_view field, const std::string* lap,
                  const std::string* group, std::string& rows, std::string& refusals);
  LapSummary& summary_of(const std::string* group);
  void refuse(uint64_t line_number, std::string_view text, std::string_view problem,
              std::string& refusals);
  // A refusal that ends the reading.
  void stop(std::string_view message, std::string& refusals);
  void write_header(std::string& rows);
  // The summary, or one a value of --group, at the end.
  std::string summaries() const;

  CalculatorState values_;
  LogFormat format_;
  Output output_;
  CsvStyle style_;
  LogDecoding decoding_;
  std::string decoded_;  // UTF-16 decoded, its room kept for the next bytes
  LogLines lines_;
  std::optional<HeldRecord> open_record_;  // a quoted field's line ends, up to the line bound
  std::vector<std::string> fields_;        // the record's, their capacity kept for the next
  Separator separator_ = Separator::kNone;
  std::optional<LogColumns> columns_;  // known once the first record was read
  bool milliseconds_ = false;          // the lap times' unit, once known
  // A header whose only separator is blanks, held until the first lap tells
  // whether it is one name with blanks inside ("Lap time") or several.
  std::optional<HeldRecord> blank_header_;
  std::optional<SessionExport> session_;  // the log is a data logger's session export
  std::vector<SessionExport::Lap> session_laps_;
  std::vector<std::string> first_fields_;
  bool first_is_header_ = false;
  bool header_written_ = false;
  LapSummary summary_;
  // With --group: each value's summary, in the order first seen.
  std::vector<std::pair<std::string, LapSummary>> groups_;
  std::unordered_map<std::string, size_t> group_of_value_;
  bool any_refused_ = false;
  bool stopped_ = false;
};

}  // namespace veltrano
