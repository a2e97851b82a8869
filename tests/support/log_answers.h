// A timing log answered in process, in every piece a reader could get wrong:
// the harness of the log's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "answers/command_answer.h"
#include "log/lap_time_log.h"

namespace veltrano::testing {

struct LogAnswer {
  std::string rows;
  std::string refusals;
  bool refused;
};

inline CalculatorState track(float length, int16_t unit_system = kEnglish) {
  CalculatorState values;
  values.unit_system = unit_system;
  values.track_length = length;
  return values;
}

// How a log is answered: the values, the options, and what comes out.
struct LogRun {
  CalculatorState values = track(0.75f);
  LogFormat format;
  LapTimeLog::Output output = LapTimeLog::kCsv;
  CsvStyle style;
};

// The log given in pieces: `cuts` are where one piece ends and the next starts.
inline LogAnswer answer_log(const LogRun& run, std::string_view log,
                            const std::vector<size_t>& cuts) {
  LapTimeLog lap_times(run.values, run.format, run.output, run.style);
  LogAnswer got{"", "", false};
  size_t at = 0;
  for (const size_t cut : cuts) {
    lap_times.take(log.substr(at, cut - at), got.rows, got.refusals);
    at = cut;
  }
  lap_times.take(log.substr(at), got.rows, got.refusals);
  lap_times.finish(got.rows, got.refusals);
  got.refused = lap_times.any_refused();
  return got;
}

inline LogAnswer answer_log(const CalculatorState& values, std::string_view log,
                            const std::vector<size_t>& cuts, const LogFormat& format = {},
                            LapTimeLog::Output output = LapTimeLog::kCsv) {
  return answer_log(LogRun{values, format, output, {}}, log, cuts);
}

inline std::vector<size_t> pieces_of(size_t size, size_t piece) {
  std::vector<size_t> cuts;
  for (size_t at = piece; at < size; at += piece) cuts.push_back(at);
  return cuts;
}

// Every way of giving the log that a reader could get wrong: whole, a byte at
// a time, in small pieces, and in two pieces cut at every byte.
inline std::vector<std::vector<size_t>> every_cut(size_t size) {
  std::vector<std::vector<size_t>> ways = {
      {}, pieces_of(size, 1), pieces_of(size, 2), pieces_of(size, 7)};
  if (size <= 2000)
    for (size_t at = 1; at < size; ++at) ways.push_back({at});
  return ways;
}

// The row of a lap time on a track of 0.75 miles, as the value answer writes it.
inline std::string row(float lap_time, const char* lap = nullptr, const CsvStyle& style = {}) {
  CalculatorState state = track(0.75f);
  state.lap_time = lap_time;
  EXPECT_EQ(work_out(state), nullptr);
  return (lap ? std::string(lap) + std::string(style.separator()) : "") +
         csv_value_row(state, style);
}

inline const std::string kHeader = csv_value_header(kEnglish);
inline const std::string kLapHeader = "lap," + kHeader;

struct Case {
  std::string log;
  std::string rows;  // after the header; or the summary
  std::string refusals;
  std::string header = kHeader;
};

// The log with each of its line ends: as written; where it has no CR, with
// CRLF and with CR alone; and each of those without the last line end.
inline std::vector<std::string> line_end_variants(const std::string& log) {
  std::vector<std::string> variants = {log};
  if (log.find('\r') == std::string::npos) {
    for (const char* end : {"\r\n", "\r"}) {
      std::string variant;
      for (const char c : log) variant += c == '\n' ? std::string(end) : std::string(1, c);
      variants.push_back(variant);
    }
  }
  for (size_t i = 0, n = variants.size(); i < n; ++i) {
    std::string cut = variants[i];
    if (cut.ends_with('\n')) cut.pop_back();
    if (cut.ends_with('\r')) cut.pop_back();
    if (cut != variants[i]) variants.push_back(cut);
  }
  return variants;
}

// The same rows and refusals for `log` as it is, in every piece.
inline void expect_answers_as_written(const Case& c, const LogRun& run, const std::string& log) {
  const std::string name = log.substr(0, 60);
  for (const std::vector<size_t>& cuts : every_cut(log.size())) {
    const LogAnswer got = answer_log(run, log, cuts);
    const std::string where = cuts.empty() ? "whole" : "cut first at " + std::to_string(cuts[0]);
    ASSERT_EQ(got.rows, c.header + c.rows) << name << " " << where;
    ASSERT_EQ(got.refusals, c.refusals) << name << " " << where;
    ASSERT_EQ(got.refused, !c.refusals.empty()) << name;
  }
}

// The same for each of the log's line ends.
inline void expect_answers(const Case& c, const LogRun& run) {
  for (const std::string& log : line_end_variants(c.log)) expect_answers_as_written(c, run, log);
}

inline void expect_answers(const Case& c, const LogFormat& format = {}) {
  expect_answers(c, LogRun{track(0.75f), format, LapTimeLog::kCsv, {}});
}

}  // namespace veltrano::testing
