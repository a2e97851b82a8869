#include "log/lap_time_log.h"

#include <utility>

#include "answers/command_answer.h"
#include "log/log_field_reading.h"
#include "numbers/blanks.h"
#include "numbers/joined.h"
#include "report/printable_text.h"

namespace veltrano {

namespace {

// Lines of blanks and tabs only, and comments, are skipped.
bool is_skipped(std::string_view line) {
  const std::string_view text = without_blanks_and_tabs_around(line);
  return text.empty() || text.front() == '#';
}

std::string shown(std::string_view text) { return printable_text(text, kLongestOutsideTextShown); }

std::string fields_status_text(FieldsStatus status) {
  switch (status) {
    case FieldsStatus::kAccepted:
      break;
    case FieldsStatus::kQuoteNotClosed:
      return "has a quote that is not closed";
    case FieldsStatus::kTextAfterQuote:
      return "has more than blanks after a closing quote";
  }
  return "";
}

}  // namespace

LapTimeLog::LapTimeLog(const CalculatorState& values, const LogFormat& format, Output output)
    : values_(values), format_(format), output_(output), summary_(values) {}

void LapTimeLog::take(std::string_view bytes, std::string& rows, std::string& refusals) {
  while (!stopped_) {
    const std::optional<LogLine> line = lines_.next(bytes);
    if (!line) break;
    answer_line(*line, rows, refusals);
  }
}

void LapTimeLog::finish(std::string& rows, std::string& refusals) {
  if (stopped_) return;
  if (const std::optional<LogLine> line = lines_.finish()) answer_line(*line, rows, refusals);
  // A header and no lap: most likely one name, "Lap time".
  if (blank_header_) settle_blank_header(true, rows, refusals);
  if (stopped_) return;
  write_header(rows);
  if (output_ == kSummary) rows += summary_.sum_up();
}

void LapTimeLog::answer_line(const LogLine& line, std::string& rows, std::string& refusals) {
  if (line.cut) {
    refuse(line, line.text,
           joined({"is longer than ", std::to_string(LogLines::kLongestLogLine), " characters"}),
           refusals);
    return;
  }
  if (is_skipped(line.text)) return;
  if (!columns_ && !read_columns(line, rows, refusals)) return;
  answer_lap(line, rows, refusals);
}

bool LapTimeLog::read_columns(const LogLine& line, std::string& rows, std::string& refusals) {
  // A first lap without blanks between fields: a log of one column.
  if (blank_header_)
    return settle_blank_header(separator_of(line.text) == Separator::kNone, rows, refusals);
  separator_ = format_.separator.value_or(separator_of(line.text));
  if (const FieldsStatus split = split_fields(line.text, separator_, fields_);
      split != FieldsStatus::kAccepted) {
    // Not yet a header or a lap: the next line is the first.
    refuse(line, line.text, fields_status_text(split), refusals);
    return false;
  }
  const bool header = is_header(fields_, separator_ == Separator::kSemicolon);
  if (header && !format_.separator && separator_ == Separator::kBlanks) {
    blank_header_ = HeldHeader{std::string(line.text), line.number};
    return false;
  }
  return settle_columns(line.number, header, rows, refusals) && !header;
}

bool LapTimeLog::settle_blank_header(bool one_name, std::string& rows, std::string& refusals) {
  if (one_name) separator_ = Separator::kNone;
  const HeldHeader header = std::move(*blank_header_);
  blank_header_.reset();
  split_fields(header.text, separator_, fields_);
  return settle_columns(header.line_number, true, rows, refusals);
}

bool LapTimeLog::settle_columns(uint64_t line_number, bool header, std::string& rows,
                                std::string& refusals) {
  first_fields_ = fields_;
  first_is_header_ = header;
  const ColumnsReading columns = find_columns(fields_, header, format_.column);
  if (!columns.accepted()) {
    any_refused_ = true;
    stopped_ = true;
    refusals += joined({"veltrano: line ", std::to_string(line_number), ": ",
                        columns_status_text(columns.status, format_.column), "\n"});
    return false;
  }
  columns_ = columns.value;
  write_header(rows);
  return true;
}

void LapTimeLog::answer_lap(const LogLine& line, std::string& rows, std::string& refusals) {
  if (const FieldsStatus split = split_fields(line.text, separator_, fields_);
      split != FieldsStatus::kAccepted) {
    refuse(line, line.text, fields_status_text(split), refusals);
    return;
  }
  if (fields_.size() < columns_->needed) {
    refuse(
        line, line.text,
        joined({"has ", std::to_string(fields_.size()), fields_.size() == 1 ? " field" : " fields",
                ", fewer than ", std::to_string(columns_->needed)}),
        refusals);
    return;
  }
  const std::string& field = fields_[columns_->lap_time];
  if (field.empty()) {
    refuse(line, line.text, "has no lap time", refusals);
    return;
  }
  CalculatorState state = values_;
  const ValueReading lap_time = read_log_lap_time(field, separator_ == Separator::kSemicolon);
  if (!lap_time.accepted()) {
    refuse(line, field, value_status_text(lap_time.status), refusals);
    return;
  }
  const std::string* lap = columns_->lap ? &fields_[*columns_->lap] : nullptr;
  if (lap && !is_lap_number(*lap)) {
    refuse(line, *lap, "is not a lap number (digits only)", refusals);
    return;
  }
  state.lap_time = lap_time.value;
  if (state.lap_time == 0.0f) {
    refuse(line, field, "is a lap time of 0, which counts as not given", refusals);
    return;
  }
  if (const char* missing = work_out(state)) {
    refuse(line, field, joined({"gives ", missing, " beyond the single-precision range"}),
           refusals);
    return;
  }
  if (output_ == kSummary) {
    summary_.add(state.lap_time);
    return;
  }
  if (lap) rows += *lap + ",";
  rows += csv_value_row(state);
}

void LapTimeLog::refuse(const LogLine& line, std::string_view text, std::string_view problem,
                        std::string& refusals) {
  any_refused_ = true;
  refusals += joined(
      {"veltrano: line ", std::to_string(line.number), ": '", shown(text), "' ", problem, "\n"});
}

void LapTimeLog::write_header(std::string& rows) {
  if (header_written_ || output_ != kCsv) return;
  header_written_ = true;
  if (columns_ && columns_->lap) rows += "lap,";
  rows += csv_value_header(values_.unit_system);
}

}  // namespace veltrano
