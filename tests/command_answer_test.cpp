// The command line's answers against the screen's own: the rows a headless run
// of the same keys shows, character for character.
#include "answers/command_answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/table_page.h"
#include "calc/lap_table.h"
#include "calc/missing_value.h"
#include "cli/command_line.h"
#include "log/lap_time_log.h"
#include "support/lap_row.h"
#include "support/screen_after.h"

namespace veltrano {
namespace {

using testing::without_trailing_blanks;

using testing::screen_after;

// Rows count from 1 and `last` is included. Trailing blanks are dropped and each row ends with a
// newline, so a blank row comes back as "\n".
std::string rows(const Screen& screen, int first, int last) {
  return testing::screen_rows(screen, first, last);
}

// Builds the arguments as main gets them: the program's name first and a null pointer last, which
// the count leaves out. The pointers lead into `arguments`, so its strings must not change before
// read_command_line returns.
CommandLine command_line(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"veltrano"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return read_command_line(static_cast<int>(argv.size()) - 1, argv.data());
}

// A refused command line fails the test with the refusal's text, but answer_values still runs:
// gtest's fatal ASSERT macros cannot be used in a function that returns a value.
Answer answer(const std::vector<std::string>& arguments) {
  const CommandLine got = command_line(arguments);
  EXPECT_EQ(got.action, CommandLine::kAnswer) << got.text;
  return answer_values(got.answer);
}

// The expected rows follow from lap time = 3600 * length / speed: 0.75 miles at 60 mph take 45
// seconds, and 1.2 kilometers in 48 seconds are 90 kph. A number too wide for its field gets a
// leading %, as 12.500 does where one digit fits before the point; -.750 gives up its zero to make
// room for the sign.
TEST(CommandAnswer, RowsAsTheScreenShowsThem) {
  struct Case {
    std::vector<std::string> arguments;
    const char* text;
  };
  const Case cases[] = {
      {{"--speed", "60", "--length", "0.75"},
       "       LAP TIME =  0:45.0\n"
       "  AVERAGE SPEED =  60.00 mph\n"
       "   TRACK LENGTH = 0.750 miles\n"
       "   LAP TIME INC = 0.00 seconds\n"},
      {{"--metric", "--lap", "48", "--length", "1.2", "--increment", "0.1"},
       "       LAP TIME =  0:48.0\n"
       "  AVERAGE SPEED =  90.00 kph\n"
       "   TRACK LENGTH = 1.200 kilometers\n"
       "   LAP TIME INC = 0.10 seconds\n"},
      {{"--lap", "45", "--speed", "60"},
       "       LAP TIME =  0:45.0\n"
       "  AVERAGE SPEED =  60.00 mph\n"
       "   TRACK LENGTH = 0.750 miles\n"
       "   LAP TIME INC = 0.00 seconds\n"},
      {{"--lap", "1:05.3", "--length", "0.75"},
       "       LAP TIME =  1:05.3\n"
       "  AVERAGE SPEED =  41.35 mph\n"
       "   TRACK LENGTH = 0.750 miles\n"
       "   LAP TIME INC = 0.00 seconds\n"},
      {{"--lap", "0", "--speed", "60", "--length", "12.5"},  // 0 is not given: worked out
       "       LAP TIME = 12:30.0\n"
       "  AVERAGE SPEED =  60.00 mph\n"
       "   TRACK LENGTH = %12.500 miles\n"
       "   LAP TIME INC = 0.00 seconds\n"},
      {{"--lap", "45", "--speed", "-60"},  // a negative speed gives a negative length
       "       LAP TIME =  0:45.0\n"
       "  AVERAGE SPEED = -60.00 mph\n"
       "   TRACK LENGTH = -.750 miles\n"
       "   LAP TIME INC = 0.00 seconds\n"},
  };
  for (const Case& c : cases) {
    const Answer got = answer(c.arguments);
    EXPECT_EQ(got.problem, "") << c.arguments[1];
    EXPECT_EQ(got.text, c.text) << c.arguments[1];
  }
}

TEST(CommandAnswer, TableRowsAsTheTablePageShowsThem) {
  const char* const english =
      "      Speed displayed is mph  Times are in seconds\n"
      "\n"
      "                     LAP TIME, seconds\n"
      "   43.50   44.00   44.50   45.00   45.50   46.00   46.50   47.00   47.50\n"
      "   62.07   61.36   60.67   60.00   59.34   58.70   58.06   57.45   56.84\n"
      "                     AVERAGE LAP SPEED. mph\n";
  EXPECT_EQ(answer({"--table", "--lap", "45", "--length", ".75", "--increment", ".5"}).text,
            english);
  // The lap time worked out first, as key 6 then key 7 would; all three given: key 7 alone.
  EXPECT_EQ(answer({"--table", "--speed", "60", "--length", ".75", "--increment", ".5"}).text,
            english);
  EXPECT_EQ(
      answer({"--table", "--lap", "45", "--speed", "1", "--length", ".75", "--increment", ".5"})
          .text,
      english);
  // The length worked out first too: the table needs it.
  EXPECT_EQ(answer({"--table", "--lap", "45", "--speed", "60", "--increment", ".5"}).text, english);
  // A time of 0 has no speed; a row too wide for the screen goes on in the next row.
  EXPECT_EQ(answer({"--table", "--lap", "1", "--length", "1", "--increment", ".5"}).text,
            "      Speed displayed is mph  Times are in seconds\n"
            "\n"
            "                     LAP TIME, seconds\n"
            "   -0.50    0.00    0.50    1.00    1.50    2.00    2.50    3.00    3.50\n"
            "  %-7200.00    ----  %7200.00  %3600.00  %2400.00  %1800.00  %1440.00  %1200.00\n"
            " %1028.57\n"
            "                     AVERAGE LAP SPEED. mph\n");
  EXPECT_EQ(
      answer({"--metric", "--table", "--lap", "45", "--length", ".75", "--increment", "-1e-9"})
          .text,  // an increment too small to move the lap time: nine equal columns
      "      Speed displayed is kph  Times are in seconds\n"
      "\n"
      "                     LAP TIME, seconds\n"
      "   45.00   45.00   45.00   45.00   45.00   45.00   45.00   45.00   45.00\n"
      "   60.00   60.00   60.00   60.00   60.00   60.00   60.00   60.00   60.00\n"
      "                     AVERAGE LAP SPEED. kph\n");
}

// Every CSV field a number a spreadsheet adds: the lap time in seconds, the
// speed and the length with the screen's decimals, never "%", "----" or m:ss.
TEST(CommandAnswer, CsvFieldsArePlainNumbers) {
  const std::string english = "lap time (s),average speed (mph),track length (miles)\n";
  const std::string metric = "lap time (s),average speed (kph),track length (kilometers)\n";
  const std::string english_table = "lap time (s),average speed (mph)\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  };
  const Case cases[] = {
      {{"--csv", "--speed", "60", "--length", "0.75"}, english + "45,60.00,0.750\n"},
      {{"--csv", "--lap", "45.321", "--length", "0.75"},  // seven digits: not 45.32099915
       english + "45.321,59.58,0.750\n"},
      {{"--csv", "--lap", "1:05.3", "--length", "0.75"}, english + "65.3,41.35,0.750\n"},
      {{"--metric", "--csv", "--lap", "48", "--length", "12.5"},  // "%12.500" on the screen
       metric + "48,937.50,12.500\n"},
      {{"--csv", "--speed", "1E7", "--length", "1"},  // "% 10.00E+06" on the screen
       english + ".00036,10000000.00,1.000\n"},
      {{"--csv", "--lap", "45", "--speed", "-60"},  // "-.750" on the screen
       english + "45,-60.00,-0.750\n"},
      {{"--csv", "--lap", "3000000", "--length", "1"},  // "50000:00.0" on the screen
       english + "3000000,0.00,1.000\n"},
      {{"--csv", "--lap", "1E7", "--length", "1"}, english + "1E+07,0.00,1.000\n"},
      {{"--csv", "--lap", "0.5", "--speed", "3e38"},  // too big for the field: in full
       english + ".5,300000000549775600000000000000000000000.00,"
                 "41666665070429840000000000000000000.000\n"},
      {{"--csv", "--table", "--lap", "45", "--length", ".75", "--increment", ".5"},
       english_table +
           "43.5,62.07\n44,61.36\n44.5,60.67\n45,60.00\n45.5,59.34\n46,58.70\n46.5,58.06\n"
           "47,57.45\n47.5,56.84\n"},
      {{"--metric", "--csv", "--table", "--lap", "45.3", "--length", ".75", "--increment", ".1"},
       "lap time (s),average speed (kph)\n"
       "44.9,60.13\n45,60.00\n45.1,59.87\n45.2,59.73\n45.3,59.60\n45.4,59.47\n45.5,59.34\n"
       "45.6,59.21\n45.7,59.08\n"},
      // A time of 0 has no speed: an empty field, where the screen shows "----"; the
      // speeds the screen marks with "%" are in full.
      {{"--csv", "--table", "--lap", "1", "--length", "1", "--increment", "0.5"},
       english_table +
           "-.5,-7200.00\n0,\n.5,7200.00\n1,3600.00\n1.5,2400.00\n2,1800.00\n2.5,1440.00\n"
           "3,1200.00\n3.5,1028.57\n"},
      // Times beyond the singles: empty fields too; their speeds are 0.
      {{"--csv", "--table", "--lap", "45", "--length", "1", "--increment", "3e38"},
       english_table + ",0.00\n,0.00\n,0.00\n,0.00\n,0.00\n,0.00\n,0.00\n,0.00\n,0.00\n"},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.arguments) name += a + " ";
    EXPECT_EQ(answer(c.arguments).text, c.text) << name;
  }
}

TEST(CommandAnswer, AResultBeyondTheSinglesIsRefused) {
  // The screen says RESULT OUT OF RANGE and changes nothing; the command line names the options.
  EXPECT_EQ(answer({"--speed", "21e-30", "--length", "33e37"}).problem,
            "--speed and --length give a lap time beyond the single-precision range");
  EXPECT_EQ(answer({"--lap", "1e-30", "--length", "3e38"}).problem,
            "--lap and --length give an average speed beyond the single-precision range");
  EXPECT_EQ(answer({"--csv", "--lap", "3e38", "--speed", "3e38"}).problem,
            "--lap and --speed give a track length beyond the single-precision range");
  EXPECT_EQ(
      answer({"--table", "--speed", "21e-30", "--length", "33e37", "--increment", "1"}).problem,
      "--speed and --length give a lap time beyond the single-precision range");
  // The table does not need the speed, so a speed beyond the range stops nothing.
  EXPECT_EQ(answer({"--table", "--lap", "1e-30", "--length", "3e38", "--increment", "1"}).problem,
            "");
}

// ---------------------------------------------------------------------------
// The property: random values in both unit systems, the command line's rows
// and the headless screen's for the same keys.

// A value's text, as both the command line and a typed answer take it.
std::string random_value(std::mt19937& random, float typical_low, float typical_high) {
  float value = 0.0f;
  // Two of the four cases share a branch, so about half the values are typical. The other two draw
  // the exponent, which spreads values evenly over the powers of ten.
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
    case 1:  // a value at the track
      value = std::uniform_real_distribution<float>(typical_low, typical_high)(random);
      break;
    case 2:  // anything a mask shows in some form
      value = std::pow(10.0f, std::uniform_real_distribution<float>(-6.0f, 9.0f)(random));
      break;
    case 3:  // near the ends of the single range, where results leave it
      value = std::pow(10.0f, std::uniform_real_distribution<float>(-44.0f, 38.4f)(random));
      break;
  }
  // A 0 would count as not given and could leave too few values to answer, so it is replaced, as
  // is a value that is not finite.
  if (value == 0.0f || !std::isfinite(value)) value = 1.0f;
  if (std::uniform_int_distribution<int>(0, 9)(random) == 0) value = -value;
  char text[32];
  // Nine significant digits are enough to bring back the same float, so the text loses nothing of
  // the value drawn.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Values given to both: the command line's arguments and the keys that type them.
struct Given {
  std::vector<std::string> arguments;
  std::string keys;
  // One call feeds both sides, so they cannot drift apart: add("--lap", '1', "45") appends the
  // arguments --lap and 45, and the keys 145 with Enter.
  void add(const char* option, char key, const std::string& text) {
    arguments.push_back(option);
    arguments.push_back(text);
    keys += key + text + "\r";
  }
};

// Gives two of the three values, or all of them when `count` is 3, since -1 matches none of the
// tests below. The keys choose English even when no unit option is given, as that is the command
// line's default.
Given random_given(std::mt19937& random, int count) {
  Given given;
  const bool metric = std::uniform_int_distribution<int>(0, 1)(random) == 1;
  if (metric)
    given.arguments.push_back("--metric");
  else if (std::uniform_int_distribution<int>(0, 1)(random) == 1)
    given.arguments.push_back("--english");
  given.keys = metric ? "m\r" : "i\r";
  const int left_out = count == 3 ? -1 : std::uniform_int_distribution<int>(0, 2)(random);
  if (left_out != 0) given.add("--lap", '1', random_value(random, 20.0f, 200.0f));
  if (left_out != 1) given.add("--speed", '2', random_value(random, 20.0f, 120.0f));
  if (left_out != 2) given.add("--length", '3', random_value(random, 0.2f, 3.0f));
  return given;
}

// The fields of one CSV line ended by "\n".
std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line.substr(0, line.find('\n'))) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// A CSV number against the field text the screen shows for the same value: the
// same digits without blanks or "%", a "0" before a bare point; against the
// screen's exponent form, the same value to the mantissa's last digit.
void expect_screens_digits(const std::string& csv, std::string screen, const std::string& name) {
  EXPECT_EQ(csv.find_first_not_of("-0123456789."), std::string::npos) << csv << " for " << name;
  screen.erase(0, screen.find_first_not_of(" %"));
  if (const size_t e = screen.find('E'); e != std::string::npos) {
    const double mantissa = std::stod(screen.substr(0, e));
    const double value = mantissa * std::pow(10.0, std::stoi(screen.substr(e + 1)));
    const size_t point = screen.find('.');
    const double unit =
        std::pow(10.0, std::stoi(screen.substr(e + 1)) - static_cast<int>(e - point - 1));
    EXPECT_LE(std::fabs(std::stod(csv) - value), unit / 2 * 1.0001) << csv << " for " << screen;
    return;
  }
  if (screen.starts_with("-.")) screen = "-0" + screen.substr(1);
  if (screen.starts_with(".")) screen = "0" + screen;
  EXPECT_EQ(csv, screen) << name;
}

// A CSV lap time in seconds against the screen's m:ss.s of the same time: the
// same time to the tenth the screen rounds to.
void expect_lap_time_near(const std::string& csv, const std::string& screen,
                          const std::string& name) {
  EXPECT_EQ(csv.find(':'), std::string::npos) << csv;
  const size_t colon = screen.find(':');
  ASSERT_NE(colon, std::string::npos) << screen;
  const bool negative = screen.find('-') < colon;
  std::string minutes = screen.substr(0, colon);
  minutes.erase(0, minutes.find_first_not_of(" -"));
  const double shown = std::stod(minutes) * 60 + std::stod(screen.substr(colon + 1));
  const double seconds = std::stod(csv);
  EXPECT_LE(std::fabs(std::fabs(seconds) - shown), 0.05 + std::fabs(seconds) * 1e-6)
      << csv << " for " << screen << " in " << name;
  EXPECT_TRUE(seconds <= 0.0 || !negative) << csv << " for " << screen;
}

TEST(CommandAnswerProperty, ValuePanelRowsAreTheHeadlessScreens) {
  std::mt19937 random(21);
  int shown = 0, refused = 0;
  for (int n = 0; n < 1500; ++n) {
    Given given = random_given(random, 2);
    if (std::uniform_int_distribution<int>(0, 1)(random) == 1)
      given.add("--increment", '5', random_value(random, 0.1f, 2.0f));
    const Screen screen = screen_after(given.keys + "6");
    const Answer got = answer(given.arguments);
    const std::string name = given.keys;
    if (got.problem.empty()) {
      ++shown;
      EXPECT_EQ(got.text, rows(screen, 5, 8)) << name;
    } else {
      ++refused;
      EXPECT_EQ(screen.row_text(10).rfind("  RESULT OUT OF RANGE", 0), 0u) << name;
    }
    // The CSV fields are the screen's numbers between label and unit, as plain numbers.
    given.arguments.push_back("--csv");
    const Answer csv = answer(given.arguments);
    if (!got.problem.empty()) {
      EXPECT_EQ(csv.problem, got.problem) << name;
      continue;
    }
    const std::string row5 = without_trailing_blanks(screen.row_text(5));
    const std::string row6 = without_trailing_blanks(screen.row_text(6));
    const std::string row7 = without_trailing_blanks(screen.row_text(7));
    const size_t speed_unit = row6.rfind(' '), length_unit = row7.rfind(' ');
    const std::vector<std::string> fields = csv_fields(csv.text.substr(csv.text.find('\n') + 1));
    ASSERT_EQ(fields.size(), 3u) << csv.text;
    expect_lap_time_near(fields[0], row5.substr(18), name);
    expect_screens_digits(fields[1], row6.substr(18, speed_unit - 18), name);
    expect_screens_digits(fields[2], row7.substr(18, length_unit - 18), name);
  }
  EXPECT_GT(shown, 1000);
  EXPECT_GT(refused, 5);  // results beyond the singles were met, and refused alike
}

// The table's CSV against the table the page shows for the same values: each
// speed the screen's field text as a plain number (empty where the page shows
// its marker), each time the table's time to seven significant digits.
void expect_table_csv(std::vector<std::string> arguments, bool work_out, const std::string& name) {
  CalculatorState state = command_line(arguments).answer.values;
  if (work_out) calculate_missing_value(state);
  const LapTable table = make_lap_table(state);
  arguments.push_back("--csv");
  const std::string csv = answer(arguments).text;
  size_t at = csv.find('\n') + 1;
  for (size_t column = 0; column < table.times.size(); ++column) {
    const size_t end = csv.find('\n', at);
    ASSERT_NE(end, std::string::npos) << name;
    const std::vector<std::string> fields = csv_fields(csv.substr(at, end - at + 1));
    at = end + 1;
    ASSERT_EQ(fields.size(), 2u) << name;
    const float time = table.times[column], speed = table.speeds[column];
    if (!std::isfinite(speed)) {
      EXPECT_EQ(fields[1], "") << name;
    } else {
      expect_screens_digits(fields[1], table_field_text(speed, static_cast<int>(column)), name);
    }
    if (!std::isfinite(time)) {
      EXPECT_EQ(fields[0], "") << name;
      continue;
    }
    EXPECT_EQ(fields[0].find_first_of(": "), std::string::npos) << fields[0];
    const double magnitude = std::fabs(static_cast<double>(time));
    const double unit = magnitude == 0 ? 0 : std::pow(10.0, std::floor(std::log10(magnitude)) - 6);
    EXPECT_LE(std::fabs(std::stod(fields[0]) - time), unit / 2 * 1.000001)
        << fields[0] << " for " << time << " in " << name;
  }
  EXPECT_EQ(at, csv.size()) << name;
}

TEST(CommandAnswerProperty, TableRowsAreTheHeadlessTablePages) {
  std::mt19937 random(2121);
  int shown = 0;
  for (int n = 0; n < 1000; ++n) {
    const int count = std::uniform_int_distribution<int>(2, 3)(random);
    Given given = random_given(random, count);
    given.arguments.push_back("--table");
    const bool lap_or_length_missing =
        given.keys.find("\r1") == std::string::npos || given.keys.find("\r3") == std::string::npos;
    given.add("--increment", '5', random_value(random, 0.1f, 2.0f));
    const std::string work_out = count == 2 && lap_or_length_missing ? "6" : "";
    const Answer got = answer(given.arguments);
    const std::string name = given.keys + work_out + "7";
    if (!got.problem.empty()) {  // key 6 refused the result: no table
      EXPECT_EQ(screen_after(given.keys + work_out).row_text(10).rfind("  RESULT OUT OF RANGE", 0),
                0u)
          << name;
      continue;
    }
    ++shown;
    const Screen screen = screen_after(given.keys + work_out + "7");
    const int count_rows = static_cast<int>(std::count(got.text.begin(), got.text.end(), '\n'));
    EXPECT_EQ(got.text, rows(screen, 10, 9 + count_rows)) << name;
    // Nothing of the page is left out: below the rows only the continue prompt.
    EXPECT_EQ(rows(screen, 10 + count_rows, 22),
              std::string(static_cast<size_t>(13 - count_rows), '\n'))
        << name;
    EXPECT_EQ(rows(screen, 9, 9), "\n") << name;
    expect_table_csv(given.arguments, !work_out.empty(), name);
  }
  EXPECT_GT(shown, 900);
}

// A log of 10,000 lap times: one row each, the screen's after keys 1 and 6.
TEST(CommandAnswerProperty, LogOfTenThousandLapTimes) {
  std::mt19937 random(10'000);
  std::string log = "lap time,time of day\n";
  std::vector<std::string> lap_times;
  for (int n = 0; n < 10'000; ++n) {
    char text[32];
    std::snprintf(
        text, sizeof text, "%.3f",
        static_cast<double>(std::uniform_real_distribution<float>(25.0f, 140.0f)(random)));
    lap_times.push_back(text);
    log += lap_times.back() + "," + std::to_string(n) + "\n";
  }
  CalculatorState track;
  track.unit_system = kMetric;
  track.track_length = 0.75f;
  LapTimeLog log_reader(track, {}, LapTimeLog::kCsv);
  struct {
    std::string rows, refusals;
  } got;
  log_reader.take(log, got.rows, got.refusals);
  log_reader.finish(got.rows, got.refusals);
  EXPECT_FALSE(log_reader.any_refused());
  size_t at = got.rows.find('\n') + 1;  // past the header
  for (const std::string& lap_time : lap_times) {
    const size_t end = got.rows.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "no row for " << lap_time;
    const std::string row = got.rows.substr(at, end - at);
    at = end + 1;
    // The digits typed, rounded to double precision and then to single, as an answer is.
    const float seconds = static_cast<float>(std::stod(lap_time));
    ASSERT_EQ(row + "\n", testing::row_on_screen(track, seconds)) << lap_time;
    // The lap time as typed, to its seven digits: 45.321 stays 45.321.
    ASSERT_EQ(std::stod(csv_fields(row)[0]), std::stod(lap_time)) << row;
  }
  EXPECT_EQ(at, got.rows.size());  // and no row more
}

}  // namespace
}  // namespace veltrano
