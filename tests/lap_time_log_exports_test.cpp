// Timing logs as real timers export them (small fixtures of the same shape in
// tests/data/logs): a data logger's session export, samples, a timing
// service's cars, a lap chart's start, milliseconds, a spreadsheet's Unicode
// text, and the program's own CSV. Each answered whole, a byte at a time and
// cut at every byte.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "answers/command_answer.h"
#include "calc/missing_value.h"
#include "log/lap_summary.h"
#include "log/lap_time_log.h"
#include "support/log_answers.h"
#include "support/text.h"

namespace veltrano {
namespace {

using testing::Case;
using testing::expect_answers;
using testing::expect_answers_as_written;
using testing::kHeader;
using testing::kLapHeader;
using testing::LogAnswer;
using testing::LogRun;
using testing::row;
using testing::track;

std::string fixture(const std::string& name) {
  const std::string text = testing::read_file(std::string(VELTRANO_LOGS_DIR "/") + name);
  EXPECT_FALSE(text.empty()) << name;
  return text;
}

std::string with_lf(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

LogFormat format_where(const char* name, const char* value) {
  LogFormat format;
  format.where = column_choice(name);
  format.where_value = value;
  return format;
}

LogFormat format_group(const char* name) {
  LogFormat format;
  format.group = column_choice(name);
  return format;
}

// A summary's line of a lap time on the 0.75-mile track: "best: 1:51.0 at 24.33 mph".
std::string summary_line(const char* name, float lap_time) {
  CalculatorState state = track(0.75f);
  state.lap_time = lap_time;
  EXPECT_EQ(work_out(state), nullptr);
  return std::string(name) + ": " + summary_time_text(lap_time) + " at " +
         value_with_unit_text(state, true) + "\n";
}

TEST(LogExports, DataLoggersSessionExport) {
  // Its laps from "Segment Times", numbered from 1; the metadata (a comment
  // over three lines among them) and the samples are no laps.
  const std::string laps =
      row(629.768f, "1") + row(110.974f, "2") + row(111.829f, "3") + row(503.429f, "4");
  const std::string log = fixture("session_export.csv");
  expect_answers_as_written({log, laps, "", kLapHeader}, {}, log);
  expect_answers({with_lf(log), laps, "", kLapHeader});
  // The single-lap form: the lap its "Segment" names.
  expect_answers(
      {with_lf(fixture("session_export_one_lap.csv")), row(119.814f, "2"), "", kLapHeader});
  // Chosen by hand, its metadata would become laps: a column is refused.
  LogFormat column;
  column.column = column_choice("2");
  expect_answers({with_lf(log), "",
                  "veltrano: line 1: a data logger's session export has no columns for "
                  "--column, --where or --group\n",
                  ""},
                 column);
}

TEST(LogExports, SessionExportsRowsAndLapsRefused) {
  const Case cases[] = {
      // A lap refused is said with the line of its row.
      {"\"Format\",\"x\"\n\"Segment Times\",\"1:50.9\",\"x\",\"1:00:01\",\"\"\n\n\"Time\"\n\"s\"\n",
       row(110.9f, "1"),
       "veltrano: line 2: 'x' is not a number\n"
       "veltrano: line 2: '1:00:01' is an hour or more: a time of day?\n",
       kLapHeader},
      // No blank line: every row is the export's; "Segment Times" over "Segment".
      {"\"Format\",\"x\"\n\"Segment\",\"Lap 3 - 1:50.0\"\n\"Segment Times\",\"1:51.0\"\n",
       row(111.0f, "1"), "", kLapHeader},
      {"\"Format\",\"x\"\n\"Segment\",\"Lap 3 - 1:50.0\"\n", row(110.0f, "3"), "", kLapHeader},
      {"\"Format\",\"x\"\n\"Segment\",\"Out lap\"\n\n\"Segment Times\",\"1:51.0\"\n", "", "",
       kLapHeader},  // after the blank line: samples
      // The samples are passed over whatever they hold.
      {"\"Format\",\"x\"\n\"Segment Times\",\"45\"\n\n\"x\n" + std::string(5000, 'x') + "\n",
       row(45, "1"), "", kLapHeader},
  };
  for (const Case& c : cases) expect_answers(c);
}

TEST(LogExports, SessionExportsSummary) {
  LogRun run;
  run.output = LapTimeLog::kSummary;
  const std::string summary =
      "laps: 4\n" + summary_line("best", 110.974f) + summary_line("mean", 339.0f) +
      summary_line("median", 307.629f) + "spread: 8:38.8\nracing laps: 2 of 4\n" +
      summary_line("racing mean", 111.4015f) + summary_line("racing median", 111.4015f);
  expect_answers({with_lf(fixture("session_export.csv")), summary, "", ""}, run);
}

TEST(LogExports, SamplesAreNoLaps) {
  expect_answers({fixture("samples.csv"), "",
                  "veltrano: line 1: the log holds samples, not lap times: a row per moment "
                  "('Elapsed time (s)')\n",
                  ""});
  expect_answers({"Time,Distance,RPM\n0.05,0.1,2100\n", "",
                  "veltrano: line 1: the log holds samples, not lap times: a row per moment "
                  "('Distance')\n",
                  ""});
  // Beside a lap time's column they are a lap list's own columns.
  expect_answers({"Lap,Lap time,Distance\n1,45,1207\n", row(45, "1"), "", kLapHeader});
}

TEST(LogExports, TimingServicesCars) {
  const std::string log = fixture("timing_service.csv");
  const std::string car_7 = row(98.412f, "1") + row(95.123f, "2") + row(95.31f, "3");
  // One car: the other cars' lines are not this answer's, their empty lap time included.
  expect_answers_as_written({log, car_7, "", kLapHeader},
                            {track(0.75f), format_where("NUMBER", "7"), LapTimeLog::kCsv, {}}, log);
  expect_answers({with_lf(log), car_7, "", kLapHeader}, format_where("number", "7"));
  expect_answers({with_lf(log), "", "", kLapHeader}, format_where("NUMBER", "99"));
  // All cars: one CSV, the car first.
  const std::string all = "7," + row(98.412f, "1") + "12," + row(97.98f, "1") + "23," +
                          row(100.006f, "1") + "7," + row(95.123f, "2") + "12," +
                          row(95.877f, "2") + "23," + row(96.45f, "2") + "7," + row(95.31f, "3") +
                          "23," + row(96.101f, "3");
  expect_answers({with_lf(log), all, "veltrano: line 9: '12;1;3;;;' has no lap time\n",
                  "NUMBER," + kLapHeader},
                 format_group("NUMBER"));
  // A summary a car, in the order first seen.
  LogRun run{track(0.75f), format_group("NUMBER"), LapTimeLog::kSummary, {}};
  const LogAnswer got = testing::answer_log(run, log, {});
  EXPECT_EQ(got.refusals, "veltrano: line 9: '12;1;3;;;' has no lap time\n");
  const size_t seven = got.rows.find("NUMBER: 7\nlaps: 3\n");
  const size_t twelve = got.rows.find("\nNUMBER: 12\nlaps: 2\n");
  const size_t twenty_three = got.rows.find("\nNUMBER: 23\nlaps: 3\n");
  EXPECT_EQ(seven, 0u) << got.rows;
  EXPECT_LT(seven, twelve) << got.rows;
  EXPECT_LT(twelve, twenty_three) << got.rows;
  EXPECT_NE(got.rows.find("NUMBER: 7\nlaps: 3\n" + summary_line("best", 95.123f)),
            std::string::npos);
  EXPECT_NE(got.rows.find(summary_line("racing median", 95.31f) + "\nNUMBER: 12\n"),
            std::string::npos)
      << got.rows;  // a blank line between blocks
}

TEST(LogExports, WhereAndGroupChosen) {
  const Case cases[] = {
      // By number, without a header.
      {"7,45\n9,46\n7,47\n", row(45) + row(47), ""},
      // The kart's line too short for the lap time: refused as any short line.
      {"Kart,Time\n7,45\n7\n9\n", row(45), "veltrano: line 3: '7' has 1 field, fewer than 2\n"},
  };
  LogFormat by_number;
  by_number.column = column_choice("2");
  by_number.where = column_choice("1");
  by_number.where_value = "7";
  expect_answers(cases[0], by_number);
  expect_answers(cases[1], format_where("Kart", "7"));
  const Case refused[] = {
      {"Kart,Time\n7,45\n", "", "veltrano: line 1: the header has no column 'Driver' (--where)\n",
       ""},
      {"7,45\n", "",
       "veltrano: line 1: there is no header to find 'Kart' in: give --where its number\n", ""},
  };
  expect_answers(refused[0], format_where("Driver", "7"));
  LogFormat no_header = format_where("Kart", "7");
  no_header.column = column_choice("2");
  expect_answers(refused[1], no_header);
  expect_answers({"Kart,Time\n7,45\n", "",
                  "veltrano: line 1: the header has fewer than 3 columns (--group)\n", ""},
                 format_group("3"));
  // A group's value as a CSV field: quoted where it holds the separator or a quote.
  expect_answers({"Driver;Time\n\"Doe, J.\";45\nO\"Neil;46\n",
                  "\"Doe, J.\"," + row(45) + "\"O\"\"Neil\"," + row(46), "", "Driver," + kHeader},
                 format_group("Driver"));
}

TEST(LogExports, ALapChartsStartIsATimeOfDay) {
  expect_answers({fixture("lap_chart.csv"),
                  row(65.321f, "1") + row(64.987f, "2") + row(65.102f, "3"),
                  "veltrano: line 2: '21:11:14' is an hour or more: a time of day?\n", kLapHeader});
}

TEST(LogExports, Milliseconds) {
  // The header's unit says it.
  expect_answers({fixture("milliseconds.csv"),
                  row(47.694f, "1") + row(46.988f, "2") + row(1476.949f, "3"), "", kLapHeader});
  for (const char* name : {"Lap time (ms)", "Time [ms]", "lap_time_ms", "LapTimeMs", "Lap Time Ms",
                           "Time (msec)", "TIME_MS"}) {
    expect_answers({"Lap," + std::string(name) + "\n1,65300\n2,45300.5\n",
                    row(65.3f, "1") + row(45.3005f, "2"), "", kLapHeader});
  }
  // The option, where no header names a unit; a colon's minutes are what they say.
  LogFormat option;
  option.milliseconds = true;
  expect_answers({with_lf(fixture("milliseconds_no_unit.csv")),
                  row(47.694f, "1") + row(46.988f, "2"), "", kLapHeader},
                 option);
  expect_answers({"65300\n1:05.3\n", row(65.3f) + row(65.3f), ""}, option);
  expect_answers({"Lap time (s)\n65.3\n", row(65.3f), ""}, option);  // the header says seconds
  // Without either: seconds an hour or more, which says what it may be.
  expect_answers({fixture("milliseconds_no_unit.csv"), "",
                  "veltrano: line 2: '47694' is an hour or more: a time of day, or milliseconds "
                  "(--milliseconds)?\n"
                  "veltrano: line 3: '46988' is an hour or more: a time of day, or milliseconds "
                  "(--milliseconds)?\n",
                  kLapHeader});
}

TEST(LogExports, HeaderNamesWithUnits) {
  const Case cases[] = {
      {"Lap time (s)\n45.3\n", row(45.3f), ""},
      {"Time [s]\n45.3\n", row(45.3f), ""},
      {"LapTime(s),Lap\n45.3,1\n", row(45.3f, "1"), "", kLapHeader},
      {"Lap Duration,Lap No\n45.3,2\n", row(45.3f, "2"), "", kLapHeader},
      {"Lap Number,Time (m:ss.s)\n3,1:05.3\n", row(65.3f, "3"), "", kLapHeader},
      {"Lap #,Time\n4,45\n", row(45, "4"), "", kLapHeader},
      {"LAP_NUMBER,LAP_TIME\n5,45\n", row(45, "5"), "", kLapHeader},
      {"Lap (#),Time (sec)\n6,45\n", row(45, "6"), "", kLapHeader},
      {"Time of day (UTC),Time\n14:02,45\n", row(45), ""},  // the lap time's column: "Time"
      // A time of another unit is no lap time's.
      {"Lap,Time (UTC)\n1,14:02:11\n", "",
       "veltrano: line 1: the header names no lap time column ('lap time' or 'time'): choose it "
       "with --column\n",
       ""},
  };
  for (const Case& c : cases) expect_answers(c);
  LogFormat by_name;
  by_name.column = column_choice("Best lap");
  expect_answers({"Lap,Best lap (ms)\n1,45300\n", row(45.3f, "1"), "", kLapHeader}, by_name);
}

// The program's own CSV read back gives the same rows, in either style.
TEST(LogExports, TheProgramsOwnCsvReadBack) {
  const std::string log = "Lap;Lap time;S1\n1;45,3;12,1\n2;1:05,3;19,9\n3;46;12\n4;0:59.999;1\n";
  for (const bool decimal_comma : {false, true}) {
    LogRun run;
    run.style.decimal_comma = decimal_comma;
    const LogAnswer first = testing::answer_log(run, log, {});
    ASSERT_EQ(first.refusals, "");
    const LogAnswer again = testing::answer_log(run, first.rows, {});
    EXPECT_EQ(again.refusals, "");
    EXPECT_EQ(again.rows, first.rows) << decimal_comma;
    expect_answers_as_written({first.rows, first.rows, "", ""}, run, first.rows);
  }
  CsvStyle comma;
  comma.decimal_comma = true;
  LogRun run;
  run.style = comma;
  EXPECT_EQ(testing::answer_log(run, log, {}).rows,
            "lap;" + csv_value_header(kEnglish, comma) + row(45.3f, "1", comma) +
                row(65.3f, "2", comma) + row(46, "3", comma) + row(59.999f, "4", comma));
  EXPECT_EQ(row(45.3f, "1", comma), "1;45,3;59,60;0,750\n");
}

// A spreadsheet's "Unicode text": UTF-16 with its byte order mark, tabs, CRLF.
TEST(LogExports, Utf16WithAByteOrderMark) {
  const std::string little = fixture("unicode_text.txt");
  ASSERT_EQ(little.substr(0, 2), "\xFF\xFE");
  std::string big = little;
  for (size_t i = 0; i + 1 < big.size(); i += 2) std::swap(big[i], big[i + 1]);
  const std::string laps = row(45.3f, "1") + row(65.3f, "2") + row(46, "3");
  expect_answers_as_written({little, laps, "", kLapHeader}, {}, little);
  expect_answers_as_written({big, laps, "", kLapHeader}, {}, big);
  // Without its mark: NULs every other byte, refused whole.
  const std::string refusal =
      "veltrano: the log is UTF-16 without a byte order mark (a NUL byte every other byte): save "
      "it as UTF-8, or as UTF-16 with its mark\n";
  expect_answers_as_written({little.substr(2), "", refusal, ""}, {}, little.substr(2));
  expect_answers_as_written({big.substr(2), "", refusal, ""}, {}, big.substr(2));
  // A field of another script is text as any other: refused and shown as its UTF-8 bytes.
  std::string odd = "\xFF\xFE";
  for (const char c : std::string("Time\r\n45\r\n")) odd += std::string{c, '\0'};
  odd += std::string("\x16\x21\r\0\n\0", 6);  // "№", then CRLF
  expect_answers_as_written({odd, row(45), "veltrano: line 3: '\\xe2\\x84\\x96' is not a number\n"},
                            {}, odd);
}

TEST(LogExports, AColumnPastAnyLineSaysTheNumberGiven) {
  LogFormat beyond;
  beyond.column = column_choice("99999999999999999999");
  expect_answers(
      {"a,b\n", "",
       "veltrano: line 1: the header has fewer than 99999999999999999999 columns (--column)\n", ""},
      beyond);
  expect_answers(
      {"45,1\n", "",
       "veltrano: line 1: the first line has fewer than 99999999999999999999 fields (--column)\n",
       ""},
      beyond);
}

}  // namespace
}  // namespace veltrano
