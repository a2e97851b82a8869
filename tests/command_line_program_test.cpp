// The built program answering without keys: its options through main, what
// it says when its output or input fails, the examples of the usage and the
// manual as pasted, and its rows against the headless program's.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_after.h"

namespace veltrano {
namespace {

using testing::ProgramRun;
using testing::run_program;

ProgramRun run_with(const std::string& arguments, const std::string& input = "",
                    const std::string& redirections = "") {
  return run_program(VELTRANO_PROGRAM, input, "LC_ALL=C.UTF-8", redirections, arguments);
}

TEST(CommandLineProgram, AnswersAndRefusals) {
  struct Case {
    const char* arguments;
    std::string input;
    int status;
    std::string output;
    std::string errors;
  };
  const std::string hint = "Try 'veltrano --help' for more information.\n";
  const std::string header = "lap time (s),average speed (mph),track length (miles)\n";
  const Case cases[] = {
      {"--lap 45 --length 0.75", "", 0,
       "       LAP TIME =  0:45.0\n  AVERAGE SPEED =  60.00 mph\n"
       "   TRACK LENGTH = 0.750 miles\n   LAP TIME INC = 0.00 seconds\n",
       ""},
      {"--csv --speed 60 --length 0.75", "", 0, header + "45,60.00,0.750\n", ""},
      // Seconds that reach 60 only when stored are the next minute, as the
      // seconds typed alone give it.
      {"--lap 1:59.999999999 --length 0.75", "", 0,
       "       LAP TIME =  2:00.0\n  AVERAGE SPEED =  22.50 mph\n"
       "   TRACK LENGTH = 0.750 miles\n   LAP TIME INC = 0.00 seconds\n",
       ""},
      {"--csv --lap 1:59.999999999 --length 0.75", "", 0, header + "120,22.50,0.750\n", ""},
      {"--csv --lap 119.999999999 --length 0.75", "", 0, header + "120,22.50,0.750\n", ""},
      {"--lap 1:60 --length 0.75", "", 2, "",
       "veltrano: --lap '1:60' has seconds outside 0 to under 60\n"},
      {"--lap abc --length 1", "", 2, "", "veltrano: --lap 'abc' is not a number\n"},
      {"--lap 45", "", 2, "", "veltrano: give two of --lap, --speed and --length\n" + hint},
      {"--speed 21e-30 --length 33e37", "", 2, "",
       "veltrano: --speed and --length give a lap time beyond the single-precision range\n"},
      // A log: standard input is read only when one value is given.
      {"--csv --length 0.75", "lap\n45\nx\n50\n", 2, header + "45,60.00,0.750\n50,54.00,0.750\n",
       "veltrano: line 3: 'x' is not a number\n"},
      {"--csv --length 0.75", "45\r\n", 0, header + "45,60.00,0.750\n", ""},
      {"--csv --length 0.75 --lap 45", "x\n", 0, header + "45,60.00,0.750\n", ""},
      {"--csv --length 0.75", "", 0, header, ""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_with(c.arguments, c.input);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.output, c.output) << c.arguments;
    EXPECT_EQ(run.errors, c.errors) << c.arguments;
  }
}

TEST(CommandLineProgram, FailedReadsAndWritesAreSaid) {
  struct Case {
    const char* arguments;
    const char* redirections;
    int status;
    const char* errors;
  };
  const Case cases[] = {
      // The usage and the version to an output that takes nothing: status 1, and why.
      {"--help", "> /dev/full", 1, "veltrano: writing standard output: No space left on device\n"},
      {"--version", ">&-", 1, "veltrano: writing standard output: Bad file descriptor\n"},
      {"--lap 45 --length 1", "> /dev/full", 1,
       "veltrano: writing standard output: No space left on device\n"},
      {"--csv --length 1", "> /dev/full", 1,
       "veltrano: writing standard output: No space left on device\n"},
      {"--csv --length 1", "< /", 1, "veltrano: reading standard input: Is a directory\n"},
      // A refusal that cannot be said still ends with the refusal's status.
      {"--bogus", "2> /dev/full", 2, ""},
      {"--bogus", "2>&-", 2, ""},
      {"--lap abc --length 1", "2> /dev/full", 2, ""},
      {"--lap 1e-30 --length 3e38", "2>&-", 2, ""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_with(c.arguments, "", c.redirections);
    EXPECT_EQ(run.status, c.status) << c.arguments << " " << c.redirections;
    EXPECT_EQ(run.errors, c.errors) << c.arguments << " " << c.redirections;
  }
}

// Runs a command line as pasted into a shell, with the built program first on the path.
ProgramRun pasted(const std::string& command) {
  std::string program = VELTRANO_PROGRAM;
  const std::string dir = program.substr(0, program.rfind('/'));
  std::string quoted;
  for (const char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return run_program("sh", "", "LC_ALL=C.UTF-8 PATH='" + dir + "':\"$PATH\"", "",
                     "-c '" + quoted + "'");
}

TEST(CommandLineProgram, TheUsagesExamplesWorkWhenPasted) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  const std::string usage = run_with("--help").output;
  int examples = 0;
  for (size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = usage.substr(start, end - start);
    if (line.rfind("  veltrano ", 0) != 0 && line.rfind("  printf ", 0) != 0) continue;
    ++examples;
    const ProgramRun run = pasted(line.substr(2));
    EXPECT_EQ(run.status, 0) << line;
    EXPECT_EQ(run.errors, "") << line;
    EXPECT_NE(run.output, "") << line;
  }
  EXPECT_EQ(examples, 4);
}

// The manual's examples: each command as pasted, and what it prints where the page says.
TEST(CommandLineProgram, TheManualsExamplesPrintWhatItSays) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  const std::string page = testing::read_file(VELTRANO_MANUAL);
  const size_t examples_at = page.find("\n.SH EXAMPLES\n");
  ASSERT_NE(examples_at, std::string::npos);
  const std::string examples =
      page.substr(examples_at, page.find("\n.SH ", examples_at + 1) - examples_at);
  // The blocks between .EX and .EE, their roff escapes read.
  std::vector<std::string> blocks;
  for (size_t at = 0; (at = examples.find("\n.EX\n", at)) != std::string::npos;) {
    const size_t end = examples.find("\n.EE\n", at);
    std::string block;
    for (size_t i = at + 5; i < end + 1; ++i) {
      if (examples[i] == '\\' && i + 1 < end + 1) {
        // \e and \- as typed; \& (which keeps a line's "." from being a request) is nothing.
        if (examples[i + 1] != '&') block += examples[i + 1] == 'e' ? '\\' : examples[i + 1];
        ++i;
      } else {
        block += examples[i];
      }
    }
    blocks.push_back(block);
    at = end;
  }
  int commands = 0, checked = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const bool command = blocks[i].rfind("veltrano ", 0) == 0 || blocks[i].rfind("printf ", 0) == 0;
    if (!command) continue;
    ++commands;
    const ProgramRun run = pasted(blocks[i].substr(0, blocks[i].size() - 1));
    EXPECT_EQ(run.status, 0) << blocks[i];
    EXPECT_NE(run.output, "") << blocks[i];
    const bool next_is_output = i + 1 < blocks.size() && blocks[i + 1].rfind("veltrano ", 0) != 0 &&
                                blocks[i + 1].rfind("printf ", 0) != 0;
    if (next_is_output) {
      ++checked;
      EXPECT_EQ(run.output, blocks[i + 1]) << blocks[i];
    }
  }
  EXPECT_EQ(commands, 7);
  EXPECT_EQ(checked, 6);
}

// The CSV answers read back by Python's csv module, a reader that shares no code
// with the program: the header as stated, every field a number (the table's
// empty field where a time of 0 has no speed), and the columns add up.
TEST(CommandLineProgram, CsvReadBackByAnIndependentReader) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  if (pasted("command -v python3").status != 0) GTEST_SKIP() << "python3 not found";
  const std::string english = "lap time (s),average speed (mph),track length (miles)";
  const std::string metric = "lap time (s),average speed (kph),track length (kilometers)";
  struct Case {
    std::string command;
    std::string header;
    std::string numbers;  // as Python reads them, a row a line, then the sums
  };
  const Case cases[] = {
      {"veltrano --csv --speed 60 --length 0.75", english, "45.0 60.0 0.75\nsums 45.0 60.0 0.75\n"},
      {"veltrano --csv --lap 45.321 --length 0.75", english,
       "45.321 59.58 0.75\nsums 45.321 59.58 0.75\n"},
      {"veltrano --metric --csv --lap 48 --length 12.5", metric,  // "%12.500" on the screen
       "48.0 937.5 12.5\nsums 48.0 937.5 12.5\n"},
      {"veltrano --csv --speed 1E7 --length 1", english,  // "% 10.00E+06" on the screen
       "0.00036 10000000.0 1.0\nsums 0.00036 10000000.0 1.0\n"},
      {"veltrano --csv --table --lap 1 --length 1 --increment 0.5",
       "lap time (s),average speed (mph)",
       "-0.5 -7200.0\n0.0 empty\n0.5 7200.0\n1.0 3600.0\n1.5 2400.0\n2.0 1800.0\n"
       "2.5 1440.0\n3.0 1200.0\n3.5 1028.57\nsums 13.5 11468.57\n"},
      {"veltrano --metric --csv --table --lap 45 --length .75 --increment .5",
       "lap time (s),average speed (kph)",
       "43.5 62.07\n44.0 61.36\n44.5 60.67\n45.0 60.0\n45.5 59.34\n46.0 58.7\n46.5 58.06\n"
       "47.0 57.45\n47.5 56.84\nsums 409.5 534.49\n"},
      {"printf '45.3\\n1:05.3\\n' | veltrano --csv --length 0.75", english,
       "45.3 59.6 0.75\n65.3 41.35 0.75\nsums 110.6 100.95 1.5\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run =
        pasted(c.command + " | python3 '" VELTRANO_CSV_READER "' '" + c.header + "'");
    EXPECT_EQ(run.status, 0) << c.command << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << c.command;
    EXPECT_EQ(run.output, c.numbers) << c.command;
  }
}

// Random values, given to the command line and typed at the headless program.
std::string random_value(std::mt19937& random, float low, float high) {
  float value = std::uniform_real_distribution<float>(low, high)(random);
  if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
    value = std::pow(10.0f, std::uniform_real_distribution<float>(-5.0f, 8.0f)(random));
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

TEST(CommandLineProgram, RowsAreTheHeadlessProgramsForTheSameKeys) {
  std::mt19937 random(2026);
  for (int n = 0; n < 40; ++n) {
    const bool metric = n % 2 == 1;
    const bool table = n % 4 >= 2;
    std::string arguments = metric ? "--metric" : "--english";
    std::string keys = metric ? "m\r" : "i\r";
    const int left_out = std::uniform_int_distribution<int>(0, 2)(random);
    const char* const options[] = {"--lap", "--speed", "--length"};
    const float lows[] = {20.0f, 20.0f, 0.2f}, highs[] = {200.0f, 120.0f, 3.0f};
    for (int v = 0; v < 3; ++v) {
      if (v == left_out) continue;
      const std::string text = random_value(random, lows[v], highs[v]);
      arguments += std::string(" ") + options[v] + " " + text;
      keys += std::to_string(v + 1) + text + "\r";
    }
    const std::string increment = random_value(random, 0.1f, 2.0f);
    arguments += " --increment " + increment;
    keys += "5" + increment + "\r";
    if (table) {
      arguments += " --table";
      keys += left_out == 1 ? "7" : "67";  // the lap time or the length worked out first
    } else {
      keys += "6";
    }
    const ProgramRun answer = run_with(arguments);
    const ProgramRun headless = run_program(VELTRANO_PROGRAM, keys);
    ASSERT_EQ(answer.status, 0) << arguments << answer.errors;
    // The headless screen's rows 5 to 8, or the table page's from row 10 to its last heading.
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = headless.output.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(headless.output.substr(start, end - start) + "\n");
    ASSERT_EQ(lines.size(), 25u) << keys;
    std::string expected;
    for (size_t row = table ? 9 : 4; row < (table ? lines.size() : 8); ++row) {
      expected += lines[row];
      if (lines[row].find("AVERAGE LAP SPEED.") != std::string::npos) break;
    }
    EXPECT_EQ(answer.output, expected) << arguments;
  }
}

// A timing log of 10,000 lap times through the program: one row each, the
// screen's numbers after keys 1 and 6 for each, the lap time in seconds.
TEST(CommandLineProgram, LogOfTenThousandLapTimes) {
  std::mt19937 random(10'000);
  std::string log = "lap time,sector 1\r\n";
  std::vector<std::string> lap_times;
  for (int n = 0; n < 10'000; ++n) {
    const float seconds = std::uniform_real_distribution<float>(25.0f, 150.0f)(random);
    char text[32];
    if (n % 3 == 0) {  // as a timing system writes minutes and seconds
      std::snprintf(text, sizeof text, "%d:%06.3f", static_cast<int>(seconds) / 60,
                    static_cast<double>(seconds) - 60.0 * (static_cast<int>(seconds) / 60));
    } else {
      std::snprintf(text, sizeof text, "%.3f", static_cast<double>(seconds));
    }
    lap_times.push_back(text);
    log += lap_times.back() + ",12.3\r\n";
  }
  const ProgramRun run = run_with("--csv --speed 61.5", log);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  size_t at = run.output.find('\n') + 1;
  EXPECT_EQ(run.output.substr(0, at), "lap time (s),average speed (mph),track length (miles)\n");
  for (const std::string& lap_time : lap_times) {
    const size_t end = run.output.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "no row for " << lap_time;
    const std::string row = run.output.substr(at, end - at);
    at = end + 1;
    // The screen takes the seconds: minutes and seconds are worked out as the program does.
    float time = std::stof(lap_time);
    if (const size_t colon = lap_time.find(':'); colon != std::string::npos) {
      const float minutes = std::stof(lap_time.substr(0, colon));
      const float rest = std::stof(lap_time.substr(colon + 1));
      time = static_cast<float>(static_cast<long double>(minutes) * 60 + rest);
    }
    char seconds[32], seven_digits[32];
    std::snprintf(seconds, sizeof seconds, "%.9g", static_cast<double>(time));
    std::snprintf(seven_digits, sizeof seven_digits, "%.7g", static_cast<double>(time));
    const Screen screen = testing::screen_after("i\r261.5\r1" + std::string(seconds) + "\r6");
    const auto number_of = [&screen](int r) {
      std::string text = testing::without_trailing_blanks(screen.row_text(r)).substr(18);
      text.erase(text.rfind(' '));  // the unit
      text.erase(0, text.find_first_not_of(' '));
      return text.starts_with('.') ? "0" + text : text;
    };
    ASSERT_EQ(row, std::string(seven_digits) + "," + number_of(6) + "," + number_of(7)) << lap_time;
  }
  EXPECT_EQ(at, run.output.size());
}

}  // namespace
}  // namespace veltrano
