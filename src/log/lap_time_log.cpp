/*
 * Turns the bytes of a lap log, handed over in pieces, into CSV rows or summaries, and into
 * messages for what it cannot answer. Bytes go through decoding_ to text, through lines_ to lines,
 * and in answer_line() to records, which may span lines when a quote is open. The first record
 * settles whether the log is a session export or has columns; later ones end in answer_lap(),
 * which writes a row, adds to a summary or refuses. fields_ is one buffer, overwritten by each
 * split. take() may be called repeatedly, then finish() once; after stop() both do nothing.
 */
#include "log/lap_time_log.h"

#include <algorithm>
#include <utility>

#include "log/log_field_reading.h"
#include "numbers/blanks.h"
#include "numbers/joined.h"
#include "report/printable_text.h"

namespace veltrano {

namespace {

bool is_blank_line(std::string_view line) { return without_blanks_and_tabs_around(line).empty(); }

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

// The fields of a record that count: exports end lines with a separator.
size_t counted_fields(const std::vector<std::string>& fields) {
  // Empty fields at the end do not count, but one field is left even when all are empty: {"1",
  // "45.0", ""} counts 2, {"", ""} counts 1.
  size_t count = fields.size();
  while (count > 1 && fields[count - 1].empty()) --count;
  return count;
}

std::string fields_text(size_t count) {
  return joined({std::to_string(count), count == 1 ? " field" : " fields"});
}

// A text of the log as a CSV field: shown printable, and quoted where it
// holds the separator or a quote.
std::string csv_text(std::string_view text, const CsvStyle& style) {
  // Whether to quote is decided on the printable form, as that is what gets written. With a comma
  // as separator, a"b,c becomes "a""b,c".
  const std::string printable = printable_text(text);
  if (printable.find_first_of(std::string(style.separator()) + "\"") == std::string::npos)
    return printable;
  std::string quoted = "\"";
  for (const char c : printable) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

LapTimeLog::LapTimeLog(const CalculatorState& values, const LogFormat& format, Output output,
                       const CsvStyle& style)
    : values_(values), format_(format), output_(output), style_(style), summary_(values) {}

void LapTimeLog::take(std::string_view bytes, std::string& rows, std::string& refusals) {
  if (stopped_) return;
  answer_text(decoding_.take(bytes, decoded_), rows, refusals);
}

void LapTimeLog::answer_text(std::string_view text, std::string& rows, std::string& refusals) {
  // Looked at before any line is taken from this piece, so text in a wrongly read encoding does
  // not give a refusal for every line.
  if (decoding_.encoding() == LogDecoding::Encoding::kUtf16WithoutMark) {
    stop(
        "veltrano: the log is UTF-16 without a byte order mark (a NUL byte every other byte): "
        "save it as UTF-8, or as UTF-16 with its mark\n",
        refusals);
    return;
  }
  // Answering a line can stop the log, when its columns cannot be settled for instance, so
  // stopped_ is looked at again before each line.
  while (!stopped_) {
    const std::optional<LogLine> line = lines_.next(text);
    if (!line) break;
    answer_line(*line, rows, refusals);
  }
}

// The order matters, as each step can settle what the next one looks at: the decoder's rest may
// hold lines, and the last line may close an open quote, be the first lap under a held header, or
// end the session. Only then is whatever is still open refused or settled.
void LapTimeLog::finish(std::string& rows, std::string& refusals) {
  if (stopped_) return;
  answer_text(decoding_.finish(decoded_), rows, refusals);
  if (stopped_) return;
  if (const std::optional<LogLine> line = lines_.finish()) answer_line(*line, rows, refusals);
  if (open_record_) {
    refuse(open_record_->line_number, open_record_->text,
           fields_status_text(FieldsStatus::kQuoteNotClosed), refusals);
    open_record_.reset();
  }
  // A header and no lap: most likely one name, "Lap time".
  if (blank_header_) settle_blank_header(true, rows, refusals);
  // A blank line may have ended the session already; ending it again would answer its closing laps
  // twice.
  if (session_ && !session_->ended()) end_session(lines_.lines(), rows, refusals);
  if (stopped_) return;
  // Does nothing when the header is out already; a log without a single record still gets one
  // here.
  write_header(rows);
  if (output_ == kSummary) rows += summaries();
}

void LapTimeLog::answer_line(const LogLine& line, std::string& rows, std::string& refusals) {
  if (session_ && session_->ended()) return;  // samples: passed over
  const auto too_long = [] {
    return joined({"is longer than ", std::to_string(LogLines::kLongestLogLine), " characters"});
  };
  // Comes before the tests for blank lines and comments: inside an open quote such a line is part
  // of the field.
  if (open_record_) {
    HeldRecord& record = *open_record_;
    // A quote's line ends are kept within the bound of a line, so that memory
    // stays bounded and a quote left open cannot take in the whole log.
    record.text += '\n';
    // The line feed just added can bring the text one past the bound. Without min() the unsigned
    // subtraction would then wrap to a huge room; with it, room is 0 and a next line that is not
    // empty is refused.
    const size_t room =
        LogLines::kLongestLogLine - std::min(record.text.size(), LogLines::kLongestLogLine);
    record.text += line.text.substr(0, room);
    if (line.cut || line.text.size() > room) {
      // Most likely a quote never closed: the lines it took in are said to be its.
      refuse(record.line_number, record.text,
             joined({"has a quote that is not closed within ",
                     std::to_string(LogLines::kLongestLogLine), " characters"}),
             refusals);
      open_record_.reset();
      return;
    }
    if (quote_left_open(record.text)) return;
    // `record` refers into open_record_, so the text is moved out before reset() destroys it. The
    // record is answered under the number of the line it began on.
    const HeldRecord whole = std::move(record);
    open_record_.reset();
    answer_record(whole.line_number, whole.text, rows, refusals);
    return;
  }
  if (line.cut) {
    refuse(line.number, line.text, too_long(), refusals);
    return;
  }
  // In a session export a blank line ends the laps instead of being skipped, and a line beginning
  // with # is a record like the others.
  if (session_) {
    if (is_blank_line(line.text)) {
      end_session(line.number, rows, refusals);
      return;
    }
  } else if (is_skipped(line.text)) {
    return;
  }
  if (quote_left_open(line.text)) {
    open_record_ = HeldRecord{std::string(line.text), line.number};
    return;
  }
  answer_record(line.number, line.text, rows, refusals);
}

bool LapTimeLog::quote_left_open(std::string_view text) {
  if (text.find('"') == std::string_view::npos) return false;  // most lines: no second look
  // Before the separator is settled it is worked out just as read_columns() does, so both split a
  // first record alike. The split overwrites fields_, so whoever needs the fields splits again.
  const bool known = columns_ || session_ || blank_header_;
  const Separator separator = known ? separator_ : format_.separator.value_or(separator_of(text));
  return split_fields(text, separator, fields_) == FieldsStatus::kQuoteNotClosed;
}

void LapTimeLog::answer_record(uint64_t line_number, std::string_view text, std::string& rows,
                               std::string& refusals) {
  if (session_) {
    answer_session_row(line_number, text, rows, refusals);
    return;
  }
  if (!columns_ && !read_columns(line_number, text, rows, refusals)) return;
  answer_fields(line_number, text, rows, refusals);
}

// True only when the columns are settled and this same record is a lap still to be answered. False
// for a header, a refused record, the start of a session export, or a log that was stopped.
bool LapTimeLog::read_columns(uint64_t line_number, std::string_view text, std::string& rows,
                              std::string& refusals) {
  // A first lap without blanks between fields: a log of one column.
  if (blank_header_)
    return settle_blank_header(separator_of(text) == Separator::kNone, rows, refusals);
  separator_ = format_.separator.value_or(separator_of(text));
  // Not yet a header or a lap when refused: the next record is the first.
  if (!split_record(line_number, text, refusals)) return false;
  if (SessionExport::starts(fields_)) {
    if (format_.column.given() || format_.where.given() || format_.group.given()) {
      stop(joined({"veltrano: line ", std::to_string(line_number),
                   ": a data logger's session export has no columns for --column, --where or "
                   "--group\n"}),
           refusals);
      return false;
    }
    // Set before the header is written: write_header() adds the "lap" column because session_ is
    // there.
    session_.emplace();
    write_header(rows);
    return false;
  }
  const bool header = is_header(fields_, takes_decimal_comma(separator_));
  // Blanks that were only guessed to be the separator leave "Lap time" open: two names or one. The
  // header is held until the next record, or the end of the log, tells which.
  if (header && !format_.separator && separator_ == Separator::kBlanks) {
    blank_header_ = HeldRecord{std::string(text), line_number};
    return false;
  }
  return settle_columns(line_number, header, rows, refusals) && !header;
}

bool LapTimeLog::settle_blank_header(bool one_name, std::string& rows, std::string& refusals) {
  if (one_name) separator_ = Separator::kNone;
  const HeldRecord header = std::move(*blank_header_);
  blank_header_.reset();
  // The separator may have just changed, and fields_ may hold another record by now, so the header
  // is split anew. The lap that settled it is split again in answer_fields().
  split_fields(header.text, separator_, fields_);
  return settle_columns(header.line_number, true, rows, refusals);
}

bool LapTimeLog::settle_columns(uint64_t line_number, bool header, std::string& rows,
                                std::string& refusals) {
  first_fields_ = fields_;
  first_is_header_ = header;
  const ColumnsReading columns =
      find_columns(fields_, header, {format_.column, format_.where, format_.group});
  if (!columns.accepted()) {
    // Without columns no later record could be read, so this ends the log instead of refusing one
    // line.
    stop(joined({"veltrano: line ", std::to_string(line_number), ": ",
                 columns_status_text(columns.refusal), "\n"}),
         refusals);
    return false;
  }
  columns_ = columns.value;
  // The header's unit over --milliseconds: "Lap time (s)" says seconds.
  milliseconds_ = columns_->milliseconds || (format_.milliseconds && !columns_->seconds);
  write_header(rows);
  return true;
}

bool LapTimeLog::split_record(uint64_t line_number, std::string_view text, std::string& refusals) {
  const FieldsStatus split = split_fields(text, separator_, fields_);
  if (split == FieldsStatus::kAccepted) return true;
  refuse(line_number, text, fields_status_text(split), refusals);
  return false;
}

void LapTimeLog::answer_session_row(uint64_t line_number, std::string_view text, std::string& rows,
                                    std::string& refusals) {
  if (!split_record(line_number, text, refusals)) return;
  session_->take(fields_, session_laps_);
  answer_session_laps(line_number, rows, refusals);
}

// Laps that come out only at the end are answered under the number of the line that ended the
// session: the blank line, or the log's last.
void LapTimeLog::end_session(uint64_t line_number, std::string& rows, std::string& refusals) {
  session_->end(session_laps_);
  answer_session_laps(line_number, rows, refusals);
}

void LapTimeLog::answer_session_laps(uint64_t line_number, std::string& rows,
                                     std::string& refusals) {
  // No group is passed: read_columns() stops a session export when a group is asked for.
  for (const SessionExport::Lap& lap : session_laps_)
    answer_lap(line_number, lap.time, &lap.number, nullptr, rows, refusals);
}

void LapTimeLog::answer_fields(uint64_t line_number, std::string_view text, std::string& rows,
                               std::string& refusals) {
  if (!split_record(line_number, text, refusals)) return;
  // A record too short to hold the --where column is not passed over; it goes on to the counts
  // below.
  const LogColumns& columns = *columns_;
  // Another kart's, driver's or session's line: not this answer's to refuse.
  if (columns.where && *columns.where < fields_.size() &&
      fields_[*columns.where] != format_.where_value)
    return;
  // A field more than the first record has is most likely a number taken
  // apart ("1,45,3" under "Lap,Time"): never read as less than it holds.
  if (const size_t count = counted_fields(fields_); count > columns.count) {
    refuse(line_number, text,
           joined({"has ", fields_text(count), ", more than ", std::to_string(columns.count)}),
           refusals);
    return;
  }
  // Here empty fields at the end do count: with 2 needed, {"3", ""} passes and is refused below
  // for its missing lap time, which says more. The indexing below relies on `needed` lying beyond
  // each column used.
  if (fields_.size() < columns.needed) {
    refuse(line_number, text,
           joined({"has ", fields_text(fields_.size()), ", fewer than ",
                   std::to_string(columns.needed)}),
           refusals);
    return;
  }
  const std::string& field = fields_[columns.lap_time];
  if (field.empty()) {
    refuse(line_number, text, "has no lap time", refusals);
    return;
  }
  const std::string* lap = columns.lap ? &fields_[*columns.lap] : nullptr;
  const std::string* group = columns.group ? &fields_[*columns.group] : nullptr;
  answer_lap(line_number, field, lap, group, rows, refusals);
}

// Every check comes before the first change to `rows`, so a refused lap never leaves part of a row
// behind. The time is checked before the lap number, so a line wrong in both is refused for its
// time.
void LapTimeLog::answer_lap(uint64_t line_number, std::string_view field, const std::string* lap,
                            const std::string* group, std::string& rows, std::string& refusals) {
  // A group's summary is there from its first line, laps answered or not.
  LapSummary* summary = output_ == kSummary ? &summary_of(group) : nullptr;
  const ValueReading lap_time =
      read_log_lap_time(field, takes_decimal_comma(separator_), milliseconds_);
  if (!lap_time.accepted()) {
    refuse(line_number, field, value_status_text(lap_time.status), refusals);
    return;
  }
  if (lap && !is_lap_number(*lap)) {
    refuse(line_number, *lap, "is not a lap number (digits only)", refusals);
    return;
  }
  CalculatorState state = values_;
  state.lap_time = lap_time.value;
  if (state.lap_time == 0.0f) {
    refuse(line_number, field, "is a lap time of 0, which counts as not given", refusals);
    return;
  }
  if (state.lap_time >= kLongestLap) {
    // Seconds alone that are milliseconds would be a thousand times too long.
    const bool seconds_alone = field.find(':') == std::string_view::npos && !milliseconds_;
    refuse(line_number, field,
           seconds_alone ? "is an hour or more: a time of day, or milliseconds (--milliseconds)?"
                         : "is an hour or more: a time of day?",
           refusals);
    return;
  }
  // A null result means the worked-out value fits; otherwise it is the name the message gives.
  // Summaries rely on this too, as only laps that pass are added to them.
  if (const char* missing = work_out(state)) {
    refuse(line_number, field, joined({"gives ", missing, " beyond the single-precision range"}),
           refusals);
    return;
  }
  if (summary) {
    summary->add(state.lap_time);
    return;
  }
  // The order of group, lap and values must stay that of write_header(). The lap number needs no
  // quoting, having passed is_lap_number().
  const std::string_view separator = style_.separator();
  if (group) {
    rows += csv_text(*group, style_);
    rows += separator;
  }
  if (lap) {
    rows += *lap;
    rows += separator;
  }
  append_csv_value_row(rows, state, style_);
}

// Groups stay in the order they first came, and the map holds positions in groups_: values "7",
// "3", "7" give 0, 1, 0. Positions stay right when groups_ grows, as addresses might not.
LapSummary& LapTimeLog::summary_of(const std::string* group) {
  if (!group) return summary_;
  const auto [at, added] = group_of_value_.try_emplace(*group, groups_.size());
  if (added) groups_.emplace_back(*group, LapSummary(values_));
  return groups_[at->second].second;
}

// `problem` continues the sentence after the quoted text, so it begins with a verb: "is", "has" or
// "gives".
void LapTimeLog::refuse(uint64_t line_number, std::string_view text, std::string_view problem,
                        std::string& refusals) {
  any_refused_ = true;
  refusals += joined(
      {"veltrano: line ", std::to_string(line_number), ": '", shown(text), "' ", problem, "\n"});
}

// Unlike refuse(), takes a whole message, with the program's name and the line feed already in it.
void LapTimeLog::stop(std::string_view message, std::string& refusals) {
  any_refused_ = true;
  stopped_ = true;
  refusals += message;
}

void LapTimeLog::write_header(std::string& rows) {
  if (header_written_ || output_ != kCsv) return;
  header_written_ = true;
  const std::string_view separator = style_.separator();
  if (columns_ && columns_->group) {
    rows += joined({csv_text(columns_->group_name, style_), separator});
  }
  if (session_ || (columns_ && columns_->lap)) rows += joined({"lap", separator});
  rows += csv_value_header(values_.unit_system, style_);
}

std::string LapTimeLog::summaries() const {
  // Also the case when groups were asked for but no lap reached one: the text is then just "laps:
  // 0".
  if (groups_.empty()) return summary_.text();
  // columns_ is set here, since a group is only made from a field that columns_ pointed to.
  const std::string shown_name = printable_text(columns_->group_name);
  std::string text;
  for (const auto& [value, summary] : groups_) {
    if (!text.empty()) text += '\n';  // a blank line between blocks
    text += joined({shown_name, ": ", printable_text(value), "\n", summary.text()});
  }
  return text;
}

}  // namespace veltrano
