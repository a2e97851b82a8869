// The page's timing log: the command line's reader, driven in pieces by page_log.js, with the
// value on the screen as --length (key 3) or --speed (key 2). It runs while the program waits
// for a key, between the page's events, so the keys are answered between pieces.
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/command_answer.h"
#include "calc/calculator_state.h"
#include "log/lap_time_log.h"
#include "log/log_columns.h"
#include "log/log_format.h"
#include "page_values.h"

// clang-format off
EM_JS(void, page_log_started, (const char* option, const char* value, int metric), {
  VeltranoLog.started(UTF8ToString(option), UTF8ToString(value), metric !== 0);
});
EM_JS(void, page_log_give, (const char* rows, const char* comma_rows, const char* refusals), {
  VeltranoLog.given(UTF8ToString(rows), UTF8ToString(comma_rows), UTF8ToString(refusals));
});
EM_JS(void, page_log_first_field, (const char* text), {
  VeltranoLog.first_field(UTF8ToString(text));
});
EM_JS(void, page_log_first_line, (int header, int lap_time, int lap), {
  VeltranoLog.first_line(header !== 0, lap_time, lap);
});
EM_JS(void, page_log_ended, (const char* summary), {
  VeltranoLog.ended(UTF8ToString(summary));
});
EM_JS(void, page_log_failed, (const char* why), {
  VeltranoLog.failed(UTF8ToString(why));
});
// clang-format on

namespace veltrano {
namespace {

// One log read three times over, as `--csv`, `--csv --decimal-comma` and the summary read it.
struct PageLog {
  PageLog(const CalculatorState& values, const LogFormat& format)
      : rows(values, format, LapTimeLog::kCsv),
        comma_rows(values, format, LapTimeLog::kCsv, CsvStyle{.decimal_comma = true}),
        summary(values, format, LapTimeLog::kSummary) {}
  LapTimeLog rows;
  LapTimeLog comma_rows;
  LapTimeLog summary;
  bool first_line_given = false;
};

std::optional<PageLog> page_log;
std::vector<char> piece;  // where the page puts the next bytes

// The first line's fields and columns, once they are known.
void give_first_line(PageLog& log) {
  if (log.first_line_given) return;
  const LapTimeLog& reader = log.rows;
  if (!reader.columns() && !reader.stopped()) return;
  log.first_line_given = true;
  for (const std::string& field : reader.first_fields()) page_log_first_field(field.c_str());
  const auto& columns = reader.columns();
  const int lap_time = columns ? static_cast<int>(columns->lap_time) : -1;
  const int lap = columns && columns->lap ? static_cast<int>(*columns->lap) : -1;
  page_log_first_line(reader.first_is_header() ? 1 : 0, lap_time, lap);
}

void give(PageLog& log, const std::string& rows, const std::string& comma_rows,
          const std::string& refusals) {
  give_first_line(log);
  if (!rows.empty() || !refusals.empty())
    page_log_give(rows.c_str(), comma_rows.c_str(), refusals.c_str());
}

// The page's memory ran out (the program's own goes on): the log is dropped whole.
void fail(const std::exception& e) {
  page_log.reset();
  piece = std::vector<char>();
  page_log_failed(e.what());
}

}  // namespace
}  // namespace veltrano

extern "C" {

// A new log with the values on the screen, its lap time's column as --column `column` gives it
// ("" for none), its lap times in milliseconds where no header says (--milliseconds) when
// `milliseconds`. 0 when it is started (page_log_started says with what), 1 when the screen has
// neither a track length nor a speed.
EMSCRIPTEN_KEEPALIVE int page_log_start(const char* column, int milliseconds) {
  using namespace veltrano;
  page_log.reset();
  const CalculatorState screen = page_values();
  CalculatorState values;
  values.unit_system = screen.unit_system;
  // A track's length stays the same lap after lap: with both on the screen it is the one given.
  const bool length = screen.track_length != 0.0f;
  if (length) {
    values.track_length = screen.track_length;
  } else if (screen.average_speed != 0.0f) {
    values.average_speed = screen.average_speed;
  } else {
    return 1;
  }
  LogFormat format;
  format.column = column_choice(column);
  format.milliseconds = milliseconds != 0;
  page_log.emplace(values, format);
  page_log_started(length ? "--length" : "--speed", value_with_unit_text(values, !length).c_str(),
                   values.unit_system == kMetric ? 1 : 0);
  return 0;
}

// Room for the next `size` bytes of the log, which the page writes there.
EMSCRIPTEN_KEEPALIVE char* page_log_piece(int size) {
  veltrano::piece.resize(static_cast<size_t>(size > 0 ? size : 0));
  return veltrano::piece.data();
}

// The next `size` bytes, from page_log_piece's room: their rows and refusals given to the page.
// 1 when nothing more can be answered (the first line left the lap time's column unknown).
EMSCRIPTEN_KEEPALIVE int page_log_take(int size) {
  using namespace veltrano;
  if (!page_log) return 1;
  const std::string_view bytes(piece.data(), std::min(piece.size(), static_cast<size_t>(size)));
  try {
    std::string rows;
    std::string comma_rows;
    std::string refusals;
    std::string unused;
    page_log->rows.take(bytes, rows, refusals);
    page_log->comma_rows.take(bytes, comma_rows, unused);
    page_log->summary.take(bytes, unused, unused);
    give(*page_log, rows, comma_rows, refusals);
  } catch (const std::exception& e) {
    fail(e);
    return 1;
  }
  return page_log->rows.stopped() ? 1 : 0;
}

// After the last bytes: the last rows and refusals, then the summary.
EMSCRIPTEN_KEEPALIVE void page_log_finish() {
  using namespace veltrano;
  if (!page_log) return;
  try {
    std::string rows;
    std::string comma_rows;
    std::string refusals;
    std::string summary;
    std::string unused;
    page_log->rows.finish(rows, refusals);
    page_log->comma_rows.finish(comma_rows, unused);
    page_log->summary.finish(summary, unused);
    give(*page_log, rows, comma_rows, refusals);
    page_log_ended(summary.c_str());
  } catch (const std::exception& e) {
    fail(e);
    return;
  }
  page_log.reset();
  piece = std::vector<char>();
}

// The log dropped before its end: another took its place, or it was closed.
EMSCRIPTEN_KEEPALIVE void page_log_stop() {
  veltrano::page_log.reset();
  veltrano::piece = std::vector<char>();
}

}  // extern "C"
