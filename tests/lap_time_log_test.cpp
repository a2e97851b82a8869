// Timing logs as lap timers and spreadsheets write them, answered whole and
// cut at every byte: the same rows and refusals however the bytes come.
#include "log/lap_time_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "answers/command_answer.h"
#include "cli/command_line.h"
#include "numbers/spreadsheet_number.h"
#include "support/lap_row.h"
#include "support/log_answers.h"

namespace veltrano {
namespace {

using testing::answer_log;
using testing::Case;
using testing::expect_answers;
using testing::kHeader;
using testing::kLapHeader;
using testing::LogAnswer;
using testing::pieces_of;
using testing::row;
using testing::track;

TEST(LapTimeLog, LinesAndTheirEnds) {
  const std::string bom = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"", "", ""},
      {"45\n", row(45), ""},
      {"45", row(45), ""},  // the last line needs no line end
      {"45\r\n50\r\n", row(45) + row(50), ""},
      {"45\r50\r", row(45) + row(50), ""},    // a lone CR ends a line
      {"45\r\r\n50", row(45) + row(50), ""},  // a CR, then a blank CRLF line
      {"45\n\r\n\n50\r\n", row(45) + row(50), ""},
      {"45\r\n50", row(45) + row(50), ""},        // no line end after CRLF lines
      {bom + "45\n50\n", row(45) + row(50), ""},  // the mark is no header
      {bom + "lap time\r\n45\r\n", row(45), ""},
      {bom, "", ""},
      {"\xEF\xBB"
       "45\n",
       "", "veltrano: line 1: '\\xef\\xbb45' is not a number\n"},
      {"45\n" + bom + "50\n", row(45), "veltrano: line 2: '\\xef\\xbb\\xbf50' is not a number\n"},
      // Blanks and tabs only, and comments, are skipped, wherever they stand.
      {"\n  \n\t\n \t \r\n# lap times\n  # by hand\n45\n#\n50\n", row(45) + row(50), ""},
      {"45\n" + std::string(4094, ' ') + "50\r\n", row(45) + row(50), ""},  // the longest line
      {"45\n" + std::string(4095, ' ') + "50\r\n", row(45),
       "veltrano: line 2: '" + std::string(40, ' ') + "...' is longer than 4096 characters\n"},
      {"45\n50" + std::string(100'000, 'x') + "\n1:00\n", row(45) + row(60),
       "veltrano: line 2: '50" + std::string(38, 'x') + "...' is longer than 4096 characters\n"},
      {"45\n" + std::string(255, '1') + "\rx\n", row(45),
       "veltrano: line 2: '" + std::string(40, '1') +
           "...' is out of range (Overflow)\n"
           "veltrano: line 3: 'x' is not a number\n"},
  };
  for (const Case& c : cases) expect_answers(c);
}

TEST(LapTimeLog, FieldsAndSeparators) {
  const Case cases[] = {
      {" 45 \n", row(45), ""},                                  // blanks around a field are layout
      {"\"46.1\"\n\"1:05.3\"\n", row(46.1f) + row(65.3f), ""},  // quoted
      {"lap time,sector 1\n45,12.1\n1:05.3,19.9\n", row(45) + row(65.3f), ""},
      {"lap time;sector 1\n45,3;12,1\n\"45,5\";1\n", row(45.3f) + row(45.5f), ""},  // decimal comma
      {"lap time;s\n45.3;1\n", row(45.3f), ""},  // a point is still a point
      {"lap time,s\n45,3\n", row(45), ""},       // never a decimal comma otherwise
      {"time\tsector\n45\t1,5\n46\t2\n", row(45) + row(46), ""},
      {"time\tsector\n45,3\t1,5\n46.5\t2\n", row(45.3f) + row(46.5f), ""},  // tabs: a comma too
      {"time  sector\n  45   1\n46\t2\n", row(45) + row(46), ""},  // runs of blanks and tabs
      {"\"lap time\" sector\n45 1\n", row(45), ""},
      {"lap time\n45.3\n1:05.3\n", row(45.3f) + row(65.3f), ""},  // one name with a blank
      {"Lap time\n", "", ""},                                     // a header alone
      {"lap time ;x\n45 ;1\n", row(45), ""},
      {"a,\"lap time\"\nx,\"4\"\"5\"\n", "", "veltrano: line 2: '4\"5' is not a number\n"},
      // A quoted field holds line ends: the record ends when its quote closes.
      {"lap time,note\n45,\"in lap,\nslow\"\n46,\"\"\n", row(45) + row(46), ""},
      {"lap time,s\n\"45,1\n46\n", "",
       "veltrano: line 2: '\"45,1\\x0a46' has a quote that is not closed\n"},
      {"lap time,s\n\"45\",\"a\n" + std::string(4087, 'b') + "\"\n46,2\n", row(45) + row(46), ""},
      {"lap time,s\n\"45\",\"a\n" + std::string(4088, 'b') + "\"\n46,2\n", row(46),
       "veltrano: line 2: '\"45\",\"a\\x0a" + std::string(32, 'b') +
           "...' has a quote that is not closed within 4096 characters\n"},  // a line's bound
      {"lap time,s\n\"45\"x,1\n", "",
       "veltrano: line 2: '\"45\"x,1' has more than blanks after a closing quote\n"},
      // Fields that are not wholly one number: refused, never joined or cut.
      {"45 3\n", "",
       "veltrano: line 1: no header names the lap time among these fields: choose its column "
       "with --column\n",
       ""},
      {"lap time,s\n45 3,1\n45.3\t,1\n", row(45.3f),  // a tab beside a comma is layout
       "veltrano: line 2: '45 3' is not a number\n"},
      {"45\n45.3 2\n", row(45), "veltrano: line 2: '45.3 2' is not a number\n"},
      {"45\n5%\n5#\n&H10\n1,5\n5-3\n", row(45),
       "veltrano: line 2: '5%' is not a number\nveltrano: line 3: '5#' is not a number\n"
       "veltrano: line 4: '&H10' is not a number\nveltrano: line 5: '1,5' is not a number\n"
       "veltrano: line 6: '5-3' is not a number\n"},
  };
  for (const Case& c : cases) expect_answers(c);
}

TEST(LapTimeLog, TheFirstLine) {
  const Case cases[] = {
      // A first line that is no header is data, refused as on any other line.
      {"1e39\n45\n", row(45), "veltrano: line 1: '1e39' is out of range (Overflow)\n"},
      {"45.5%\n45\n", row(45), "veltrano: line 1: '45.5%' is not a number\n"},
      {"1:75\n45\n", row(45), "veltrano: line 1: '1:75' has seconds outside 0 to under 60\n"},
      {std::string("45\0\n45\n", 6), row(45), "veltrano: line 1: '45\\x00' is not a number\n"},
      {"\t\n45\n", row(45), ""},  // a tab alone is a blank line
      {"45\nlap\n50\n", row(45) + row(50), "veltrano: line 2: 'lap' is not a number\n"},
      {"lap time,45\n", "",
       "veltrano: line 1: no header names the lap time among these fields: "
       "choose its column with --column\n",
       ""},
      // The header names the lap time in any spelling, "lap time" before "time".
      {"Lap,Lap time,S1\n1,45,12\n", row(45, "1"), "", kLapHeader},
      {"LAP;LAPTIME\n1;45\n", row(45, "1"), "", kLapHeader},
      {"lap_time,lap\n45,7\n", row(45, "7"), "", kLapHeader},
      {"Lap-Time\n45\n", row(45), ""},
      {"Lap\tTime\n3\t45\n", row(45, "3"), "", kLapHeader},
      {"time of day,Time,Lap Time\nx,1,45\n", row(45), ""},  // lap time preferred
      {"Zeit\n45\n", row(45), ""},                           // one column is the lap time
      {"lap\n45\n", "",
       "veltrano: line 1: the header names no lap time column ('lap time' or "
       "'time'): choose it with --column\n",
       ""},
      {"lap,sector 1\n1,45\n", "",
       "veltrano: line 1: the header names no lap time column ('lap "
       "time' or 'time'): choose it with --column\n",
       ""},
      // The lap number as the log writes it, digits only.
      {"lap,time\n007,45\n,46\n2a,47\n", row(45, "007"),
       "veltrano: line 3: '' is not a lap number (digits only)\n"
       "veltrano: line 4: '2a' is not a lap number (digits only)\n",
       kLapHeader},
  };
  for (const Case& c : cases) expect_answers(c);
}

TEST(LapTimeLog, LinesSkippedAndRefused) {
  const Case cases[] = {
      {"lap,lap time,s1\n1,45,1\n2,46\n3,,\n4,47,1,extra\n5,48,1,,\n", row(45, "1") + row(48, "5"),
       "veltrano: line 3: '2,46' has 2 fields, fewer than 3\n"
       "veltrano: line 4: '3,,' has no lap time\n"
       "veltrano: line 5: '4,47,1,extra' has 4 fields, more than 3\n",
       kLapHeader},
      // No field taken apart: a decimal comma where "," separates is a field too many.
      {"Lap,Time\n1,45,3\n2,46\n", row(46, "2"),
       "veltrano: line 2: '1,45,3' has 3 fields, more than 2\n", kLapHeader},
      {"45,\n46,,\n47,8\n", row(45) + row(46),  // exports end lines with a separator
       "veltrano: line 3: '47,8' has 2 fields, more than 1\n"},
      {"Lap;Time;\n1;45;\n2;46\n", row(45, "1") + row(46, "2"), "", kLapHeader},
      {"45\n\n0\n1:05.3\n1e-40\n1:75\n&H-1\n", row(45) + row(65.3f),
       "veltrano: line 3: '0' is a lap time of 0, which counts as not given\n"
       "veltrano: line 5: '1e-40' gives an average speed beyond the single-precision range\n"
       "veltrano: line 6: '1:75' has seconds outside 0 to under 60\n"
       "veltrano: line 7: '&H-1' is not a number\n"},
      {"lap time\r\n45\r\n\r\n,\r\n46", row(45) + row(46),  // one column: "," is its text
       "veltrano: line 4: ',' is not a number\n"},
      {"45\n\x1b[2J\n", row(45), "veltrano: line 2: '\\x1b[2J' is not a number\n"},
      {"lap time,s\r\n,1\r\n45,1", row(45), "veltrano: line 2: ',1' has no lap time\n"},
  };
  for (const Case& c : cases) expect_answers(c);
}

TEST(LapTimeLog, MinutesAndSeconds) {
  const Case cases[] = {
      {"1:05.3\n0:45\n1:5\n", row(65.3f) + row(45) + row(65), ""},
      {"0:01:05.3\n0:59:59.9\n", row(65.3f) + row(3599.9f), ""},  // h:mm:ss
      {"59:59.999\n", row(3599.999f), ""},                        // the longest lap
      // An hour or more: a time of day (a lap chart's start), not a lap.
      {"1:00:05.5\n60:00\n21:11:14\n3600\n45\n", row(45),
       "veltrano: line 1: '1:00:05.5' is an hour or more: a time of day?\n"
       "veltrano: line 2: '60:00' is an hour or more: a time of day?\n"
       "veltrano: line 3: '21:11:14' is an hour or more: a time of day?\n"
       "veltrano: line 4: '3600' is an hour or more: a time of day, or milliseconds "
       "(--milliseconds)?\n"},
      {"1:60\n1:00:60\n1:60:00\n", "",
       "veltrano: line 1: '1:60' has seconds outside 0 to under 60\n"
       "veltrano: line 2: '1:00:60' has seconds outside 0 to under 60\n"
       "veltrano: line 3: '1:60:00' has minutes outside 0 to under 60\n"},
      {"45\n1.5:00\n1:2:3:4\n:45\n1:\n1: 05\n", row(45),
       "veltrano: line 2: '1.5:00' is not a number\nveltrano: line 3: '1:2:3:4' is not a number\n"
       "veltrano: line 4: ':45' is not a number\nveltrano: line 5: '1:' is not a number\n"
       "veltrano: line 6: '1: 05' is not a number\n"},
      {"lap time;s\n1:05,3;1\n", row(65.3f), ""},
  };
  for (const Case& c : cases) expect_answers(c);
}

TEST(LapTimeLog, ColumnChosenByHand) {
  LogFormat by_number;
  by_number.column = column_choice("2");
  LogFormat by_name;
  by_name.column = column_choice("best_lap");
  LogFormat beyond;
  beyond.column = column_choice("4");
  const struct {
    Case c;
    const LogFormat& format;
  } cases[] = {
      {{"1,45,9\n2,46,9\n", row(45) + row(46), ""}, by_number},
      {{"lap time,x\n9,45\n", row(45), ""}, by_number},  // over the header's choice
      {{"lap,s1,lap time\n1,45,9\n", row(45, "1"), "", kLapHeader}, by_number},
      {{"1,45\n2\n", row(45), "veltrano: line 2: '2' has 1 field, fewer than 2\n"}, by_number},
      {{"Lap,Best Lap,Time\n1,45,50\n", row(45, "1"), "", kLapHeader}, by_name},
      {{"lap,time\n1,45\n", "",
        "veltrano: line 1: the header has no column 'best_lap' "
        "(--column)\n",
        ""},
       by_name},
      {{"1,45\n", "",
        "veltrano: line 1: there is no header to find 'best_lap' in: give "
        "--column its number\n",
        ""},
       by_name},
      {{"a,b,c\n", "", "veltrano: line 1: the header has fewer than 4 columns (--column)\n", ""},
       beyond},
  };
  for (const auto& [c, format] : cases) expect_answers(c, format);
}

TEST(LapTimeLog, SeparatorGiven) {
  const auto given = [](const char* name) {
    LogFormat format;
    format.separator = separator_named(name);
    return format;
  };
  expect_answers({"45,3\n", row(45.3f), ""}, given(";"));  // one field with a decimal comma
  expect_answers({"45 12\n46,5 1\n", "",
                  "veltrano: line 1: no header names the lap time among "
                  "these fields: choose its column with --column\n",
                  ""},
                 given("space"));
  expect_answers({"lap time\ts\n45 3\t1\n", "", "veltrano: line 2: '45 3' is not a number\n"},
                 given("tab"));
  expect_answers({"lap time,s\n45,3\n", row(45), ""}, given("comma"));
}

TEST(LapTimeLog, HeaderComesWithTheFirstLine) {
  // A live log: the header as soon as the first line tells it, each row as its line ends.
  LapTimeLog log(track(0.75f), {}, LapTimeLog::kCsv);
  std::string rows, refusals;
  log.take("# laps\nLap,Lap", rows, refusals);
  EXPECT_EQ(rows, "");
  log.take(" time\r", rows, refusals);
  EXPECT_EQ(rows, kLapHeader);
  log.take("\n1,45\r", rows, refusals);
  EXPECT_EQ(rows, kLapHeader + row(45, "1"));
  log.take("\n2,46", rows, refusals);
  EXPECT_EQ(rows, kLapHeader + row(45, "1"));
  log.finish(rows, refusals);
  EXPECT_EQ(rows, kLapHeader + row(45, "1") + row(46, "2"));
  EXPECT_EQ(refusals, "");
}

TEST(LapTimeLog, StopsWhenTheColumnIsUnknown) {
  LapTimeLog log(track(0.75f), {}, LapTimeLog::kCsv);
  std::string rows, refusals;
  log.take("45,1\n46\n", rows, refusals);
  EXPECT_TRUE(log.stopped());
  log.finish(rows, refusals);
  EXPECT_EQ(rows, "");
  EXPECT_TRUE(log.any_refused());
}

// What a reader that offers the columns to choose from is told about the first line, however
// its bytes come.
TEST(LapTimeLog, TheFirstLineKeptForAChoiceOfColumn) {
  using Fields = std::vector<std::string>;
  const struct {
    std::string log;
    Fields fields;
    bool header;
    std::optional<size_t> lap_time;  // nullopt: the columns are unknown
    std::optional<size_t> lap;
  } cases[] = {
      {"", {}, false, std::nullopt, std::nullopt},
      {"# kart 7\nLap;Lap time;S1\n1;45,3;12\n", {"Lap", "Lap time", "S1"}, true, 1, 0},
      {"45,1\n46,2\n", {"45", "1"}, false, std::nullopt, std::nullopt},  // several, no header
      {"45\n", {"45"}, false, 0, std::nullopt},
      {"Lap time\n45\n", {"Lap time"}, true, 0, std::nullopt},  // one name with a blank
      {"Lap Time\n1 45\n", {"Lap", "Time"}, true, 1, 0},         // held until the first lap
      {"lap,sector\n1,45\n", {"lap", "sector"}, true, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    for (const std::vector<size_t>& cuts : testing::every_cut(c.log.size())) {
      LapTimeLog log(track(0.75f), {}, LapTimeLog::kCsv);
      std::string rows, refusals;
      size_t at = 0;
      for (const size_t cut : cuts) {
        log.take(std::string_view(c.log).substr(at, cut - at), rows, refusals);
        at = cut;
      }
      log.take(std::string_view(c.log).substr(at), rows, refusals);
      log.finish(rows, refusals);
      EXPECT_EQ(log.first_fields(), c.fields) << c.log;
      EXPECT_EQ(log.first_is_header(), c.header) << c.log;
      ASSERT_EQ(log.columns().has_value(), c.lap_time.has_value()) << c.log;
      if (!c.lap_time) continue;
      EXPECT_EQ(log.columns()->lap_time, *c.lap_time) << c.log;
      EXPECT_EQ(log.columns()->lap, c.lap) << c.log;
    }
  }
}

TEST(LapTimeLog, Summary) {
  const struct {
    std::string log;
    std::string summary;
  } cases[] = {
      {"", "laps: 0\n"},
      {"x\n", "laps: 0\n"},
      {"45\n",
       "laps: 1\nbest: 0:45.0 at 60.00 mph\nmean: 0:45.0 at 60.00 mph\n"
       "median: 0:45.0 at 60.00 mph\nspread: 0:00.0\nracing laps: 1 of 1\n"
       "racing mean: 0:45.0 at 60.00 mph\nracing median: 0:45.0 at 60.00 mph\n"},
      // An even count: the median halfway between the two middle laps.
      {"lap,time\n1,50\n2,45\n3,46\n4,1:00\n",
       "laps: 4\nbest: 0:45.0 at 60.00 mph\nmean: 0:50.3 at 53.73 mph\n"
       "median: 0:48.0 at 56.25 mph\nspread: 0:15.0\nracing laps: 2 of 4\n"
       "racing mean: 0:45.5 at 59.34 mph\nracing median: 0:45.5 at 59.34 mph\n"},
      {"50\n45\n0\n46\n",
       "laps: 3\nbest: 0:45.0 at 60.00 mph\nmean: 0:47.0 at 57.45 mph\n"
       "median: 0:46.0 at 58.70 mph\nspread: 0:05.0\nracing laps: 2 of 3\n"
       "racing mean: 0:45.5 at 59.34 mph\nracing median: 0:45.5 at 59.34 mph\n"},
  };
  for (const auto& c : cases) {
    const LogAnswer got = answer_log(track(0.75f), c.log, {}, {}, LapTimeLog::kSummary);
    EXPECT_EQ(got.rows, c.summary) << c.log;
  }
  CalculatorState speed;
  speed.unit_system = kMetric;
  speed.average_speed = 90.0f;
  EXPECT_EQ(answer_log(speed, "48\n1:12\n", {}, {}, LapTimeLog::kSummary).rows,
            "laps: 2\nbest: 0:48.0 at 1.200 kilometers\nmean: 1:00.0 at 1.500 kilometers\n"
            "median: 1:00.0 at 1.500 kilometers\nspread: 0:24.0\nracing laps: 1 of 2\n"
            "racing mean: 0:48.0 at 1.200 kilometers\nracing median: 0:48.0 at 1.200 kilometers\n");
}

TEST(LapTimeLog, WithASpeedWorksOutTheLength) {
  CalculatorState values;
  values.unit_system = kMetric;
  values.average_speed = 90.0f;
  CalculatorState first = values, second = values;
  first.lap_time = 48.0f;
  second.lap_time = 72.0f;
  work_out(first);
  work_out(second);
  EXPECT_EQ(answer_log(values, "48\n1:12\n", {}).rows,
            csv_value_header(kMetric) + csv_value_row(first) + csv_value_row(second));
}

// ---------------------------------------------------------------------------
// The property: random logs in every shape, each row what the screen shows for
// the lap time --lap reads from the same text, to the digit.

struct Shape {
  const char* separator;
  bool decimal_comma;
};

std::string random_lap_text(std::mt19937& random, float& seconds_out, std::string& lap_option) {
  // Up to the longest lap, an hour: h:mm:ss with 0 hours.
  const float seconds = std::uniform_real_distribution<float>(20.0f, 3599.0f)(random);
  char text[64];
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
      std::snprintf(text, sizeof text, "%.3f", static_cast<double>(seconds));
      lap_option = text;
      break;
    case 1:
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(seconds));
      lap_option = text;
      break;
    case 2: {
      const int minutes = static_cast<int>(seconds) / 60;
      std::snprintf(text, sizeof text, "%d:%06.3f", minutes,
                    static_cast<double>(seconds) - 60.0 * minutes);
      lap_option = text;
      break;
    }
    default: {
      const int minutes = static_cast<int>(seconds) / 60;
      const double rest = static_cast<double>(seconds) - 60.0 * minutes;
      std::snprintf(text, sizeof text, "%d:%02d:%06.3f", minutes / 60, minutes % 60, rest);
      char option[64];
      std::snprintf(option, sizeof option, "%d:%06.3f", minutes, rest);
      lap_option = option;
      break;
    }
  }
  seconds_out = seconds;
  return text;
}

// The helper's seconds, made apart from the program, against the CSV's own.
TEST(LapTimeLogProperty, TheHelpersSecondsAreTheCsvs) {
  for (const float seconds : {1.0f, 45.0f, 45.3f, 65.3f, 100.0f, 2346.5625f /* a tie */, 1813.125f,
                              59.99999f, 9999999.0f, 1234567.5f})
    EXPECT_EQ(testing::seven_digits(seconds), spreadsheet_number(seconds)) << seconds;
}

TEST(LapTimeLogProperty, EveryRowIsTheValueAnswerForTheSameLap) {
  const Shape shapes[] = {{",", false},  {";", true},  {"\t", false},
                          {"  ", false}, {";", false}, {"\t", true}};
  std::mt19937 random(27);
  int rows_checked = 0;
  for (int log_number = 0; log_number < 200; ++log_number) {
    const Shape& shape = shapes[log_number % std::size(shapes)];
    const bool metric = log_number % 3 == 0;
    const bool lap_column = log_number % 2 == 0;
    const bool header = lap_column || log_number % 4 == 1;
    const bool quoted = log_number % 5 == 0;
    const std::string end = log_number % 3 == 1 ? "\r\n" : log_number % 7 == 0 ? "\r" : "\n";
    std::string log = log_number % 4 == 0 ? "\xEF\xBB\xBF# exported\n" : "";
    // Between blanks, a name with a blank inside is quoted.
    const std::string name = shape.separator[0] == ' ' ? "\"Lap time\"" : "Lap time";
    if (header) log += lap_column ? "Lap" + std::string(shape.separator) + name : name;
    if (header) log += std::string(shape.separator) + "S1" + end;
    std::vector<std::string> options;
    const int laps = std::uniform_int_distribution<int>(1, 30)(random);
    for (int lap = 1; lap <= laps; ++lap) {
      float seconds = 0.0f;
      std::string option;
      std::string field = random_lap_text(random, seconds, option);
      if (shape.decimal_comma)
        for (char& c : field)
          if (c == '.') c = ',';
      if (quoted) field = "\"" + field + "\"";
      if (lap_column) log += std::to_string(lap) + shape.separator;
      log += field;
      if (header)
        log += std::string(shape.separator) + "12" + (shape.decimal_comma ? "," : ".") + "5";
      log += end;
      if (lap % 9 == 0) log += "#" + end;
      options.push_back(option);
    }
    CalculatorState values = track(0.75f, metric ? kMetric : kEnglish);
    // One column of decimal commas shows no ";": it has to be named.
    LogFormat format;
    if (shape.decimal_comma && !header) format.separator = Separator::kSemicolon;
    const LogAnswer got = answer_log(values, log, pieces_of(log.size(), 5), format);
    ASSERT_EQ(got.refusals, "") << log;
    std::vector<std::string> arguments = {"--csv", "--length", "0.75"};
    if (metric) arguments.push_back("--metric");
    size_t at = got.rows.find('\n') + 1;
    for (size_t i = 0; i < options.size(); ++i) {
      std::vector<const char*> argv = {"veltrano", "--lap", options[i].c_str()};
      for (const std::string& a : arguments) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      const CommandLine command = read_command_line(static_cast<int>(argv.size()) - 1, argv.data());
      ASSERT_EQ(command.action, CommandLine::kAnswer) << options[i];
      const std::string expected = (lap_column ? std::to_string(i + 1) + "," : "") +
                                   testing::row_on_screen(values, command.answer.values.lap_time);
      const size_t end_of_row = got.rows.find('\n', at);
      ASSERT_NE(end_of_row, std::string::npos) << log;
      ASSERT_EQ(got.rows.substr(at, end_of_row + 1 - at), expected) << options[i] << " in\n" << log;
      at = end_of_row + 1;
      ++rows_checked;
    }
    EXPECT_EQ(at, got.rows.size()) << log;
  }
  EXPECT_GT(rows_checked, 2000);
}

}  // namespace
}  // namespace veltrano
