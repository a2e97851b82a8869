// The built program answering without keys: its options through main, what
// it says when its output or input fails, the examples of the usage and the
// manual as pasted, and its rows against the headless program's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "answers/command_answer.h"
#include "support/lap_row.h"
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
      {"--csv --length 0.75", "lap time\n45\nx\n50\n", 2,
       header + "45,60.00,0.750\n50,54.00,0.750\n", "veltrano: line 3: 'x' is not a number\n"},
      {"--csv --length 0.75", "45\r\n", 0, header + "45,60.00,0.750\n", ""},
      {"--csv --length 0.75 --lap 45", "x\n", 0, header + "45,60.00,0.750\n", ""},
      {"--csv --length 0.75", "", 0, header, ""},
      // --log: a file, or standard input; without --csv, the session's summary.
      {"--log - --length 0.75", "45\n46\n", 0,
       "laps: 2\nbest: 0:45.0 at 60.00 mph\nmean: 0:45.5 at 59.34 mph\n"
       "median: 0:45.5 at 59.34 mph\nspread: 0:01.0\nracing laps: 2 of 2\n"
       "racing mean: 0:45.5 at 59.34 mph\nracing median: 0:45.5 at 59.34 mph\n",
       ""},
      {"--log - --length 0.75", "45\n1:75\n", 2,
       "laps: 1\nbest: 0:45.0 at 60.00 mph\nmean: 0:45.0 at 60.00 mph\n"
       "median: 0:45.0 at 60.00 mph\nspread: 0:00.0\nracing laps: 1 of 1\n"
       "racing mean: 0:45.0 at 60.00 mph\nracing median: 0:45.0 at 60.00 mph\n",
       "veltrano: line 2: '1:75' has seconds outside 0 to under 60\n"},
      // --decimal-comma: ";" between fields and "," for the point, every CSV answer.
      {"--csv --decimal-comma --speed 60 --length 0.75", "", 0,
       "lap time (s);average speed (mph);track length (miles)\n45;60,00;0,750\n", ""},
      {"--csv --decimal-comma --table --lap 1 --length 1 --increment 0.5", "", 0,
       "lap time (s);average speed (mph)\n-,5;-7200,00\n0;\n,5;7200,00\n1;3600,00\n"
       "1,5;2400,00\n2;1800,00\n2,5;1440,00\n3;1200,00\n3,5;1028,57\n",
       ""},
      {"--csv --decimal-comma --length 0.75", "Lap,Time\n1,45.3\n", 0,
       "lap;lap time (s);average speed (mph);track length (miles)\n1;45,3;59,60;0,750\n", ""},
      // The time of day, the samples, the field taken apart: each line refused, status 2.
      {"--csv --length 0.75", "Lap,Time\n0,21:11:14\n1,45,3\n2,46\n", 2,
       "lap," + header + "2,46,58.70,0.750\n",
       "veltrano: line 2: '21:11:14' is an hour or more: a time of day?\n"
       "veltrano: line 3: '1,45,3' has 3 fields, more than 2\n"},
      {"--log - --speed 60", "Lap,Time,Latitude\n1,0.05,50.9\n", 2, "",
       "veltrano: line 1: the log holds samples, not lap times: a row per moment "
       "('Latitude')\n"},
      {"--csv --length 0.75",
       std::string("4\0"
                   "5\0\n\0",
                   6),
       2, "",
       "veltrano: the log is UTF-16 without a byte order mark (a NUL byte every other byte): "
       "save it as UTF-8, or as UTF-16 with its mark\n"},
      {"--log /nonexistent/laps.csv --length 0.75", "", 2, "",
       "veltrano: --log '/nonexistent/laps.csv': No such file or directory\n"},
      {"--log / --length 0.75", "", 2, "", "veltrano: --log '/': Is a directory\n"},
      {"--csv --length 0.75", "45.3 2\n", 2, "",  // blanks between: two fields, never joined
       "veltrano: line 1: no header names the lap time among these fields: choose its column "
       "with --column\n"},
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
      // A log file that opens but cannot be read (as a failing card may) is named, not
      // taken for standard input.
      {"--csv --length 1 --log /proc/self/mem", "", 1,
       "veltrano: reading --log '/proc/self/mem': Input/output error\n"},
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

// A folder of its own for a test's files, gone with everything in it at the end.
struct TestFolder {
  std::string path;
  TestFolder() {
    char name[] = "/tmp/veltrano-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~TestFolder() { std::filesystem::remove_all(path); }
};

// A timing service's export in a file, read by --log: the rows, then the summary.
TEST(CommandLineProgram, LogFileReadByLog) {
  const TestFolder folder;
  const std::string& dir = folder.path;
  const std::string path = dir + "/laps.csv";
  std::ofstream(path, std::ios::binary)
      << "\xEF\xBB\xBF# Session 3, kart 7\r\nLap;Lap time;S1\r\n1;45,3;12,1\r\n"
         "2;\"1:05,3\";19,9\r\n3;;\r\n4;46;12";
  const ProgramRun rows = run_with("--csv --length 0.75 --log '" + path + "'");
  EXPECT_EQ(rows.status, 2);
  CalculatorState state;
  state.unit_system = kEnglish;
  state.track_length = 0.75f;
  std::string expected = "lap," + csv_value_header(kEnglish);
  for (const auto& [lap, time] : {std::pair{"1", 45.3f}, {"2", 65.3f}, {"4", 46.0f}}) {
    CalculatorState lap_state = state;
    lap_state.lap_time = time;
    work_out(lap_state);
    expected += std::string(lap) + "," + csv_value_row(lap_state);
  }
  EXPECT_EQ(rows.output, expected);
  EXPECT_EQ(rows.errors, "veltrano: line 5: '3;;' has no lap time\n");
  const ProgramRun summary = run_with("--length 0.75 --log '" + path + "'");
  EXPECT_EQ(summary.status, 2);
  EXPECT_EQ(summary.output,
            "laps: 3\nbest: 0:45.3 at 59.60 mph\nmean: 0:52.2 at 51.72 mph\n"
            "median: 0:46.0 at 58.70 mph\nspread: 0:20.0\nracing laps: 2 of 3\n"
            "racing mean: 0:45.7 at 59.15 mph\nracing median: 0:45.7 at 59.15 mph\n");
  EXPECT_EQ(summary.errors, rows.errors);
}

// A live log through a FIFO: each row comes while the writer still holds it
// open, so a read that waited for the end would never return.
TEST(CommandLineProgram, LiveLogThroughAFifo) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  const TestFolder folder;
  const std::string& dir = folder.path;
  const std::string fifo = dir + "/laps";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string command =
      "'" VELTRANO_PROGRAM "' --csv --length 0.75 --log '" + fifo + "' 2>/dev/null";
  FILE* answers = popen(command.c_str(), "r");
  ASSERT_NE(answers, nullptr);
  FILE* log = std::fopen(fifo.c_str(), "w");  // waits for the program to open it
  ASSERT_NE(log, nullptr);
  const auto line = [answers] {
    char text[256] = "";
    if (std::fgets(text, sizeof text, answers) == nullptr) return std::string("(ended)");
    return std::string(text);
  };
  CalculatorState state;
  state.unit_system = kEnglish;
  state.track_length = 0.75f;
  const auto row = [&state](float time) {
    CalculatorState lap = state;
    lap.lap_time = time;
    work_out(lap);
    return csv_value_row(lap);
  };
  std::fputs("# live\nlap time\n45\n", log);
  std::fflush(log);
  EXPECT_EQ(line(), csv_value_header(kEnglish));
  EXPECT_EQ(line(), row(45));
  std::fputs("46\r", log);  // a CR ends the line at once
  std::fflush(log);
  EXPECT_EQ(line(), row(46));
  std::fclose(log);
  EXPECT_EQ(line(), "(ended)");
  EXPECT_EQ(WEXITSTATUS(pclose(answers)), 0);
}

// An output left non-blocking by another program, full when the program
// starts and read slowly: the program waits for room, and every byte of a
// log's CSV (megabytes) arrives. A reader that goes away is still a failed write.
TEST(CommandLineProgram, ANonBlockingOutputIsWaitedOn) {
  // Under an emulator the process watched is the emulator's, not the program's.
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  std::string log;
  for (int n = 0; n < 100'000; ++n) log += std::to_string(25 + n % 100) + ".25\n";
  const struct {
    const char* arguments;
    std::string input;
  } cases[] = {
      {"--help", ""},
      {"--lap 45 --length 0.75", ""},
      {"--csv --speed 61.5", log},
  };
  for (const auto& c : cases) {
    const ProgramRun expected = run_with(c.arguments, c.input);
    ASSERT_EQ(expected.status, 0) << c.arguments;
    const ProgramRun run =
        testing::run_program_into_full_pipe(VELTRANO_PROGRAM, c.input, c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments;
    EXPECT_EQ(run.errors, "") << c.arguments;
    EXPECT_EQ(run.output.size(), expected.output.size()) << c.arguments;
    EXPECT_TRUE(run.output == expected.output) << c.arguments;
  }
  ASSERT_GT(run_with("--csv --speed 61.5", log).output.size(), 1'000'000u);
  for (const size_t read : {size_t{0}, size_t{100'000}}) {  // closed at once, halfway
    const ProgramRun run =
        testing::run_program_into_full_pipe(VELTRANO_PROGRAM, log, "--csv --speed 61.5", read);
    EXPECT_EQ(run.status, 1) << read;
    EXPECT_EQ(run.errors, "veltrano: writing standard output: Broken pipe\n") << read;
  }
  // A log's refusals (megabytes of them) to a standard error left so.
  std::string refused;
  for (int n = 0; n < 100'000; ++n) refused += "x\n";
  const ProgramRun expected = run_with("--csv --speed 61.5", refused);
  ASSERT_GT(expected.errors.size(), 1'000'000u);
  const ProgramRun run = testing::run_program_into_full_pipe(
      VELTRANO_PROGRAM, refused, "--csv --speed 61.5", std::string::npos, STDERR_FILENO);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, expected.output);
  EXPECT_EQ(run.errors.size(), expected.errors.size());
  EXPECT_TRUE(run.errors == expected.errors);
}

// Each message to a standard error left non-blocking and full by another
// program is waited for: the log that cannot be opened, a refusal, a value
// out of range.
TEST(CommandLineProgram, EveryMessageToANonBlockingErrorOutputArrives) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  const struct {
    const char* arguments;
    int status;
    const char* errors;
  } cases[] = {
      {"--log /nonexistent/laps.csv --speed 61.5", 2,
       "veltrano: --log '/nonexistent/laps.csv': No such file or directory\n"},
      {"--log / --speed 61.5", 2, "veltrano: --log '/': Is a directory\n"},
      {"--speed 21e-30 --length 33e37", 2,
       "veltrano: --speed and --length give a lap time beyond the single-precision range\n"},
      {"--bogus", 2, nullptr},
  };
  for (const auto& c : cases) {
    const ProgramRun run = testing::run_program_into_full_pipe(VELTRANO_PROGRAM, "", c.arguments,
                                                               std::string::npos, STDERR_FILENO);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.errors, c.errors ? c.errors : run_with(c.arguments, "").errors) << c.arguments;
    EXPECT_NE(run.errors, "") << c.arguments;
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

// The CSV of a log read back by Python's csv module, a reader of its own:
// every field of every row a float, laps too short or too long for the
// screen's fields (whose speed or length the panel shows with "%") included.
TEST(CommandLineProgram, LogCsvReadByAnotherReader) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3";
  std::mt19937 random(4180);
  std::string log = "Lap,Lap time,Sector 1\n1,0.001,1\n2,0:59:59.9,1\n3,1e-3,1\n";
  for (int lap = 4; lap <= 500; ++lap) {
    const float seconds = std::uniform_real_distribution<float>(20.0f, 200.0f)(random);
    char text[64];
    std::snprintf(text, sizeof text, "%d,\"%.4f\",1\n", lap, static_cast<double>(seconds));
    log += text;
  }
  const TestFolder folder;
  const std::string path = folder.path + "/laps.csv";
  std::ofstream(path, std::ios::binary) << log;
  const struct {
    const char* values;
    const char* header;
  } cases[] = {
      {"--length 0.75", "lap,lap time (s),average speed (mph),track length (miles)"},
      {"--metric --speed 90", "lap,lap time (s),average speed (kph),track length (kilometers)"},
  };
  for (const auto& c : cases) {
    const ProgramRun run =
        pasted(std::string("veltrano --csv ") + c.values + " --log '" + path +
               "' | python3 '" VELTRANO_TEST_SUPPORT_DIR "/read_csv.py' '" + c.header + "'");
    EXPECT_EQ(run.status, 0) << c.values << ": " << run.errors;
    // A line a lap and one of sums; "empty" would be a field without a number.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 501) << c.values;
    EXPECT_EQ(run.output.find("empty"), std::string::npos) << c.values;
  }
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
  EXPECT_EQ(examples, 7);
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
  EXPECT_EQ(commands, 12);
  EXPECT_EQ(checked, 11);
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
    const ProgramRun run = pasted(
        c.command + " | python3 '" VELTRANO_TEST_SUPPORT_DIR "/read_csv.py' '" + c.header + "'");
    EXPECT_EQ(run.status, 0) << c.command << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << c.command;
    EXPECT_EQ(run.output, c.numbers) << c.command;
  }
}

// The CSV for a spreadsheet set to a decimal-comma language, read back by
// Python's csv module with ";": every field a number with a comma for the
// point, and the columns add up. A group's value stands first.
TEST(CommandLineProgram, DecimalCommaCsvReadBackByAnIndependentReader) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  if (pasted("command -v python3").status != 0) GTEST_SKIP() << "python3 not found";
  const struct {
    std::string command;
    std::string header;
    std::string numbers;
  } cases[] = {
      {"veltrano --csv --decimal-comma --metric --lap 48 --length 12.5",
       "lap time (s);average speed (kph);track length (kilometers)",
       "48.0 937.5 12.5\nsums 48.0 937.5 12.5\n"},
      {"veltrano --csv --decimal-comma --table --lap 45 --length .75 --increment .5",
       "lap time (s);average speed (mph)",
       "43.5 62.07\n44.0 61.36\n44.5 60.67\n45.0 60.0\n45.5 59.34\n46.0 58.7\n46.5 58.06\n"
       "47.0 57.45\n47.5 56.84\nsums 409.5 534.49\n"},
      {"printf 'Kart;Lap;Lap time\\n7;1;45,3\\n9;1;1:05,3\\n' | veltrano --csv --decimal-comma "
       "--length 0.75 --group Kart",
       "Kart;lap;lap time (s);average speed (mph);track length (miles)",
       "7.0 1.0 45.3 59.6 0.75\n9.0 1.0 65.3 41.35 0.75\nsums 16.0 2.0 110.6 100.95 1.5\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = pasted(
        c.command + " | python3 '" VELTRANO_TEST_SUPPORT_DIR "/read_csv.py' --decimal-comma '" +
        c.header + "'");
    EXPECT_EQ(run.status, 0) << c.command << ": " << run.errors;
    EXPECT_EQ(run.output, c.numbers) << c.command;
  }
}

// A summary whose laps outgrow the memory there is says so in one line, with
// status 1, never the runtime's abort; laps that share their times (a real
// log's) stay within a few MiB however many.
TEST(CommandLineProgram, AMemoryLimitIsOneLineAndStatus1) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  if (VELTRANO_SANITIZED) GTEST_SKIP() << "the sanitizers reserve more than any limit";
  if (pasted("command -v prlimit").status != 0) GTEST_SKIP() << "prlimit not found";
  const TestFolder folder;
  const std::string distinct = folder.path + "/distinct.csv";
  const std::string shared = folder.path + "/shared.csv";
  {
    std::ofstream distinct_laps(distinct, std::ios::binary);
    std::ofstream shared_laps(shared, std::ios::binary);
    char text[32];
    for (int lap = 0; lap < 2'000'000; ++lap) {
      std::snprintf(text, sizeof text, "%.4f\n", 20.0 + lap * 0.0005);
      distinct_laps << text;
      std::snprintf(text, sizeof text, "%.3f\n", 44.0 + lap % 8000 * 0.001);
      shared_laps << text;
    }
  }
  constexpr const char* kLimit = "prlimit --as=33554432 ";  // 32 MiB
  const ProgramRun refused =
      pasted(kLimit + std::string("veltrano --length 0.75 --log '") + distinct + "'");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors, "veltrano: out of memory for the log's laps: no answer is complete\n");
  const ProgramRun answered =
      pasted(kLimit + std::string("veltrano --length 0.75 --log '") + shared + "'");
  EXPECT_EQ(answered.status, 0) << answered.errors;
  EXPECT_EQ(answered.output.rfind("laps: 2000000\nbest: 0:44.0 at ", 0), 0u) << answered.output;
}

// README's timing log examples: each command as pasted, in the build tree's
// place of the program, prints the block that follows it. Blocks may stand in
// a list, indented.
TEST(CommandLineProgram, TheReadmesLogExamplesPrintWhatTheySay) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  const std::string readme = testing::read_file(VELTRANO_README);
  const size_t section = readme.find("\n## Timing logs\n");
  ASSERT_NE(section, std::string::npos);
  const std::string text = readme.substr(section, readme.find("\n## ", section + 1) - section);
  std::vector<std::string> blocks;
  std::string block;
  bool inside = false;
  size_t indent = 0;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = text.substr(start, end - start);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, std::string::npos, "```") == 0) {
      if (inside) blocks.push_back(block);
      inside = !inside;
      indent = first;
      block.clear();
    } else if (inside) {
      block += (line.size() > indent ? line.substr(indent) : "") + "\n";
    }
  }
  const auto is_command = [](const std::string& b) {
    return b.rfind("printf ", 0) == 0 || b.rfind("build/src/veltrano ", 0) == 0;
  };
  const TestFolder folder;
  int commands = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (!is_command(blocks[i])) continue;
    ++commands;
    std::string command = blocks[i].substr(0, blocks[i].size() - 1);
    for (size_t at; (at = command.find("build/src/veltrano")) != std::string::npos;)
      command.replace(at, 18, "veltrano");
    const ProgramRun run = pasted("cd '" + folder.path + "' && " + command);
    EXPECT_EQ(run.status, 0) << command << "\n" << run.errors;
    ASSERT_LT(i + 1, blocks.size()) << command;
    ASSERT_FALSE(is_command(blocks[i + 1])) << command;
    EXPECT_EQ(run.output, blocks[i + 1]) << command;
  }
  EXPECT_EQ(commands, 5);
  // Nothing is written beside the commands: no example overwrites a file.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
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
  CalculatorState speed;
  speed.unit_system = kEnglish;
  speed.average_speed = 61.5f;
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
    ASSERT_EQ(row + "\n", testing::row_on_screen(speed, time)) << lap_time;
  }
  EXPECT_EQ(at, run.output.size());
}

}  // namespace
}  // namespace veltrano
