/*
 * Checks how read_command_line turns arguments into an action: run, print, answer, or refuse with
 * status 2. One table compares action, text and exit status; a second compares the values and
 * flags parsed into the request of an accepted line. Both build their argument vector through the
 * same small helper. Two further tests cover an argument count of 0 and the content and size of
 * the usage text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

// Takes the list by value because it adds the program's name in front and a null pointer behind,
// which the count leaves out. The texts are not copied, so what the pointers lead to must outlive
// the call.
CommandLine read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "veltrano");
  arguments.push_back(nullptr);
  return read_command_line(static_cast<int>(arguments.size()) - 1, arguments.data());
}

// The form of a refusal that ends with the hint to --help. Misspelled, repeated or badly combined
// options carry it; a bad value, such as 'abc' for a number, is refused without it, so those rows
// spell out their text in full.
std::string refusal(const std::string& what) {
  return "veltrano: " + what + "\nTry 'veltrano --help' for more information.\n";
}

// The expected usage comes from the parser itself, so the rows prove that -h and --help agree, not
// what the text says. Some rows turn on order or on 0: --help is taken only as the first argument,
// an option after --lap is not taken as its value, and a length of 0 leaves one value, which the
// refusal explains.
TEST(CommandLine, Table) {
  const std::string usage = read({"--help"}).text;
  // Stops the test if the usage does not start as it should, because rows below use it as their
  // expected text.
  ASSERT_EQ(usage.rfind("Usage: veltrano [--help | --version]\n", 0), 0u);
  // These strings need names: the rows keep c_str() pointers into them, which would dangle if they
  // led into temporaries. In the expected refusal, -- and 38 x make up the 40 characters kept
  // before the dots.
  const std::string long_option = "--" + std::string(120'000, 'x');
  const std::string long_value(120'000, '1');
  struct Case {
    std::vector<const char*> arguments;
    CommandLine::Action action;
    std::string text;
    int status;
  };
  const Case cases[] = {
      {{}, CommandLine::kRun, "", 0},
      {{"--help"}, CommandLine::kPrint, usage, 0},
      {{"-h"}, CommandLine::kPrint, usage, 0},
      {{"--version"}, CommandLine::kPrint, "veltrano " VELTRANO_VERSION "\n", 0},
      {{"--help", "--bogus"}, CommandLine::kPrint, usage, 0},  // the first argument decides
      {{"--version", "-h"}, CommandLine::kPrint, "veltrano " VELTRANO_VERSION "\n", 0},
      {{"--bogus"}, CommandLine::kRefuse, refusal("unknown option '--bogus'"), 2},
      {{"--bogus", "--help"}, CommandLine::kRefuse, refusal("unknown option '--bogus'"), 2},
      {{"--hel"}, CommandLine::kRefuse, refusal("unknown option '--hel'"), 2},  // no abbreviation
      {{"--help=x"}, CommandLine::kRefuse, refusal("unknown option '--help=x'"), 2},
      {{"-hv"}, CommandLine::kRefuse, refusal("unknown option '-hv'"), 2},
      {{"-H"}, CommandLine::kRefuse, refusal("unknown option '-H'"), 2},
      {{"-v"}, CommandLine::kRefuse, refusal("unknown option '-v'"), 2},
      {{"--"}, CommandLine::kRefuse, refusal("unknown option '--'"), 2},
      {{"-"}, CommandLine::kRefuse, refusal("unexpected argument '-'"), 2},
      {{"lap"}, CommandLine::kRefuse, refusal("unexpected argument 'lap'"), 2},
      {{""}, CommandLine::kRefuse, refusal("unexpected argument ''"), 2},
      // Bytes that would act on a terminal are shown, not sent.
      {{"--\x1b[2J"}, CommandLine::kRefuse, refusal("unknown option '--\\x1b[2J'"), 2},
      {{"-\x7f\n"}, CommandLine::kRefuse, refusal("unknown option '-\\x7f\\x0a'"), 2},
      {{"--h\xc3\xb6he"}, CommandLine::kRefuse, refusal("unknown option '--h\\xc3\\xb6he'"), 2},
      // A long argument is cut as TERM's value is: 40 characters and "...".
      {{long_option.c_str()},
       CommandLine::kRefuse,
       refusal("unknown option '--" + std::string(38, 'x') + "...'"),
       2},
      {{"--lap", "45", long_option.c_str()},
       CommandLine::kRefuse,
       refusal("unknown option '--" + std::string(38, 'x') + "...'"),
       2},
      // The answer options: what is wrong, and the option it is wrong with.
      {{"--lap", "abc", "--length", "1"},
       CommandLine::kRefuse,
       "veltrano: --lap 'abc' is not a number\n",
       2},
      {{"--length", "1", "--lap=abc"},
       CommandLine::kRefuse,
       "veltrano: --lap 'abc' is not a number\n",
       2},
      {{"--speed", "1E39", "--length", "1"},
       CommandLine::kRefuse,
       "veltrano: --speed '1E39' is out of range (Overflow)\n",
       2},
      {{"--length", "40000%", "--lap", "1"},
       CommandLine::kRefuse,
       "veltrano: --length '40000%' does not fit its type mark (Type mismatch)\n",
       2},
      {{"--lap", "1:75", "--length", "1"},
       CommandLine::kRefuse,
       "veltrano: --lap '1:75' has seconds outside 0 to under 60\n",
       2},
      {{"--speed", "1:05", "--length", "1"},
       CommandLine::kRefuse,
       "veltrano: --speed '1:05' is not a number\n",
       2},  // minutes only for a lap time
      {{"--lap", "45", "--length", long_value.c_str()},
       CommandLine::kRefuse,
       "veltrano: --length '" + std::string(40, '1') + "...' is out of range (Overflow)\n",
       2},
      {{"--lap", "\x1b[2J", "--length", "1"},
       CommandLine::kRefuse,
       "veltrano: --lap '\\x1b[2J' is not a number\n",
       2},
      {{"--lap", "45"},
       CommandLine::kRefuse,
       refusal("give two of --lap, --speed and --length"),
       2},
      {{"--metric"}, CommandLine::kRefuse, refusal("give two of --lap, --speed and --length"), 2},
      {{"--table", "--increment", "1"},
       CommandLine::kRefuse,
       refusal("give two of --lap, --speed and --length"),
       2},
      {{"--lap", "45", "--length", "0"},
       CommandLine::kRefuse,
       refusal("give two of --lap, --speed and --length (a value of 0 counts as not given)"),
       2},
      {{"--lap", "45", "--speed", "60", "--length", "0.75"},
       CommandLine::kRefuse,
       refusal("give only two of --lap, --speed and --length: the third is worked out"),
       2},
      {{"--csv", "--table", "--length", "1"},
       CommandLine::kRefuse,  // a log has no table
       refusal("give two of --lap, --speed and --length"),
       2},
      {{"--lap", "45", "--lap", "46"}, CommandLine::kRefuse, refusal("--lap is given twice"), 2},
      {{"--table", "--lap", "4", "--length", "1", "--table"},
       CommandLine::kRefuse,
       refusal("--table is given twice"),
       2},
      {{"--metric", "--lap", "4", "--length", "1", "--english"},
       CommandLine::kRefuse,
       refusal("give one of --english and --metric"),
       2},
      {{"--lap"}, CommandLine::kRefuse, refusal("--lap needs a value"), 2},
      {{"--lap", "--speed", "60", "--length", "1"},
       CommandLine::kRefuse,
       refusal("--lap needs a value"),
       2},
      {{"--lap", "45", "--length"}, CommandLine::kRefuse, refusal("--length needs a value"), 2},
      {{"--lap", "45", "--length", "1", "--help"},
       CommandLine::kRefuse,
       refusal("'--help' is taken only as the first argument"),
       2},
      {{"--lap", "45", "--length", "1", "-h"},
       CommandLine::kRefuse,
       refusal("'-h' is taken only as the first argument"),
       2},
      {{"--lap", "45", "--length", "1", "--version"},
       CommandLine::kRefuse,
       refusal("'--version' is taken only as the first argument"),
       2},
      {{"--lap", "45", "1"}, CommandLine::kRefuse, refusal("unexpected argument '1'"), 2},
      {{"--table=1", "--lap", "45", "--length", "1"},
       CommandLine::kRefuse,
       refusal("unknown option '--table=1'"),
       2},
      {{"--lapx", "45"}, CommandLine::kRefuse, refusal("unknown option '--lapx'"), 2},
      {{"--la", "45"}, CommandLine::kRefuse, refusal("unknown option '--la'"), 2},
  };
  for (const Case& c : cases) {
    const CommandLine got = read(c.arguments);
    // The first row has no arguments, so there is no arguments[0] to name it by.
    const std::string name = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(got.action, c.action) << name;
    EXPECT_EQ(got.text, c.text) << name;
    EXPECT_EQ(got.status, c.status) << name;
  }
}

TEST(CommandLine, AnswerOptions) {
  struct Case {
    std::vector<const char*> arguments;
    int16_t unit_system;
    float lap_time, speed, length, increment;
    // reads_lap_times is expected where --csv comes with a single value other than 0 and no
    // --table. So --speed 90 --lap 0 counts as one value and the lap times are read, while --lap
    // 45 --length 1 is answered directly.
    bool table, csv, reads_lap_times;
  };
  const Case cases[] = {
      {{"--lap", "45", "--length", "0.75"}, kEnglish, 45, 0, 0.75f, 0, false, false, false},
      {{"--length=0.75", "--speed=60"}, kEnglish, 0, 60, 0.75f, 0, false, false, false},
      {{"--english", "--lap", "1:05.3", "--speed", "60"},
       kEnglish,
       65.3f,
       60,
       0,
       0,
       false,
       false,
       false},
      {{"--metric", "--speed", "-90", "--length", "&H10"},
       kMetric,
       0,
       -90,
       16,
       0,
       false,
       false,
       false},  // a negative value is a value, not an option
      {{"--lap", "0", "--speed", "60", "--length", "1"},
       kEnglish,
       0,
       60,
       1,
       0,
       false,
       false,
       false},
      {{"--table", "--increment", "0.5", "--lap", "45", "--speed", "60", "--length", "1"},
       kEnglish,
       45,
       60,
       1,
       0.5f,
       true,
       false,
       false},  // the table takes all three
      {{"--csv", "--lap", "45", "--length", "1"}, kEnglish, 45, 0, 1, 0, false, true, false},
      {{"--csv", "--table", "--lap", "45", "--length", "1"},
       kEnglish,
       45,
       0,
       1,
       0,
       true,
       true,
       false},
      {{"--csv", "--length", "0.75"}, kEnglish, 0, 0, 0.75f, 0, false, true, true},
      {{"--metric", "--csv", "--speed", "90", "--lap", "0"},
       kMetric,
       0,
       90,
       0,
       0,
       false,
       true,
       true},
      {{"--csv", "--length", "0.75", "--increment", "1"},
       kEnglish,
       0,
       0,
       0.75f,
       1,
       false,
       true,
       true},
  };
  for (const Case& c : cases) {
    const CommandLine got = read(c.arguments);
    // The label uses the first two arguments, so a row added here needs at least two.
    const std::string name = c.arguments[0] + std::string(" ") + c.arguments[1];
    // A refusal would leave no request worth comparing, so the test stops and shows the refusal's
    // text.
    ASSERT_EQ(got.action, CommandLine::kAnswer) << name << ": " << got.text;
    const AnswerRequest& request = got.answer;
    EXPECT_EQ(request.values.unit_system, c.unit_system) << name;
    // Compared exactly, with no tolerance: 1:05.3 has to come out as the very float 65.3f.
    EXPECT_EQ(request.values.lap_time, c.lap_time) << name;
    EXPECT_EQ(request.values.average_speed, c.speed) << name;
    EXPECT_EQ(request.values.track_length, c.length) << name;
    EXPECT_EQ(request.values.lap_time_increment, c.increment) << name;
    EXPECT_EQ(request.table, c.table) << name;
    EXPECT_EQ(request.csv, c.csv) << name;
    EXPECT_EQ(request.reads_lap_times, c.reads_lap_times) << name;
  }
}

// With a count of 0 there is not even a program name to skip, and the array holds just its closing
// null pointer. The result is the same as for a name without options.
TEST(CommandLine, NoArgumentVectorAtAllRuns) {
  const char* const none[] = {nullptr};
  EXPECT_EQ(read_command_line(0, none).action, CommandLine::kRun);
}

TEST(CommandLine, UsageSaysWhatUsersLookFor) {
  const std::string usage = read({"-h"}).text;
  // The doubled backslashes stand for the \r a user types, which the shell's printf turns into
  // Enter: i, then key 3 with .75, key 2 with 60, and 6. A missing part is named, and the search
  // goes on with the next.
  for (const char* part :
       {"kart racers", "keys", "standard input is not a terminal",
        "printf 'i\\r3.75\\r260\\r6' | veltrano", "man veltrano", "--lap TIME", "--speed S",
        "--length L", "--increment I", "--table", "--csv", "--metric", "--english", "1:05.3",
        "veltrano --lap 1:05.3 --length 0.75", "veltrano --table --lap 45",
        "| veltrano --csv --length 0.75", "0 counts as not given"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // One screen, so that the first line stays in view.
  size_t lines = 0;
  // Each comparison adds 1 or 0, so this counts the newlines.
  for (const char c : usage) lines += c == '\n';
  EXPECT_LE(lines, 24u);
  // The length measured leaves out the newline, so 79 characters of text are still allowed.
  for (size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

}  // namespace
}  // namespace veltrano
