/*
 * Checks what read_command_line makes of a program's arguments: run, print a text, refuse with
 * status 2, or answer with the values and log options it read. Each group of cases is a table of
 * arguments and expected results, walked by a loop that puts the arguments into the failure
 * message. The tables of accepted arguments hold them as vectors and pass through read(), which
 * builds the argument vector. The tables of refusals write them as one line, which
 * expect_refused() splits with words() before calling read() and comparing the whole text. The
 * tests share no state, so they can run in any order.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

// Lays the arguments out as main() gets them: the program's name first and a null pointer after
// the last. The vector is taken by value, so both can be added without touching the caller's
// table.
CommandLine read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "veltrano");
  arguments.push_back(nullptr);
  // The count leaves out the closing null but includes the name: {"--lap", "45"} grows to four
  // entries and is passed as 3, with the null at index 3.
  return read_command_line(static_cast<int>(arguments.size()) - 1, arguments.data());
}

// The full text of a refusal that ends in the hint. The tables hold just the middle part, so a
// change to the prefix or the hint is made here, and the prefix also in expect_refused(), which
// builds the form without a hint itself.
std::string refusal(const std::string& what) {
  return "veltrano: " + what + "\nTry 'veltrano --help' for more information.\n";
}

TEST(CommandLine, Table) {
  // The expected help text is taken from the reader itself, so the rows below prove that each way
  // of asking gives the same text, not what that text says. Its content is checked in
  // UsageSaysWhatUsersLookFor.
  const std::string usage = read({"--help"}).text;
  // rfind with position 0 can match at index 0 alone, which makes this a test of the prefix. It is
  // an ASSERT because a wrong text here would make the rows that expect it meaningless.
  ASSERT_EQ(usage.rfind("Usage: veltrano [--help | --version]\n", 0), 0u);
  struct Case {
    std::vector<const char*> arguments;
    CommandLine::Action action;
    std::string text;
  };
  // The macro must be a string literal, since it is joined to its neighbours by literal
  // concatenation.
  const std::string version = "veltrano " VELTRANO_VERSION "\n";
  const Case cases[] = {
      {{}, CommandLine::kRun, ""},
      {{"--help"}, CommandLine::kPrint, usage},
      {{"-h"}, CommandLine::kPrint, usage},
      {{"--version"}, CommandLine::kPrint, version},
      // --help and --version are taken wherever they stand, whatever stands
      // beside them, in either order; of the two, the first is taken.
      {{"--help", "--bogus"}, CommandLine::kPrint, usage},
      {{"--bogus", "--help"}, CommandLine::kPrint, usage},
      {{"--version", "--bogus"}, CommandLine::kPrint, version},
      {{"--bogus", "--version"}, CommandLine::kPrint, version},
      {{"--help", "--lap", "45"}, CommandLine::kPrint, usage},
      {{"--lap", "45", "--help"}, CommandLine::kPrint, usage},
      {{"--lap", "45", "--length", "1", "-h"}, CommandLine::kPrint, usage},
      {{"--version", "--lap", "45"}, CommandLine::kPrint, version},
      {{"--lap", "45", "--version"}, CommandLine::kPrint, version},
      {{"--lap", "--help"}, CommandLine::kPrint, usage},  // not taken as the lap time
      {{"--lap", "abc", "--version"}, CommandLine::kPrint, version},
      {{"lap", "-h"}, CommandLine::kPrint, usage},
      {{"--version", "-h"}, CommandLine::kPrint, version},
      {{"--help", "--version"}, CommandLine::kPrint, usage},
      {{"--lap", "45", "--version", "--help"}, CommandLine::kPrint, version},
      {{"--help=x", "--version"}, CommandLine::kPrint, version},  // --help=x is no --help
  };
  for (const Case& c : cases) {
    const CommandLine got = read(c.arguments);
    // Without this the row with no arguments would fail under a blank name.
    std::string name = c.arguments.empty() ? "(none)" : "";
    for (const char* argument : c.arguments) name += std::string(argument) + " ";
    EXPECT_EQ(got.action, c.action) << name;
    EXPECT_EQ(got.text, c.text) << name;
    // Status 0 holds for the whole table, for a plain run as well as for printed texts, so it is
    // no column of its own.
    EXPECT_EQ(got.status, 0) << name;
  }
}

// Arguments written as on a command line, one blank between each: "" is one
// empty argument.
std::vector<std::string> words(const std::string& line) {
  // Splits at every single blank, so two blanks in a row or one at the end give an empty argument.
  // "--log= --length 1" becomes "--log=", "--length" and "1".
  std::vector<std::string> arguments;
  for (size_t start = 0;;) {
    const size_t blank = line.find(' ', start);
    // On the last word blank is npos, and npos - start is still far beyond the line's length, so
    // substr stops at the end. For an empty line this gives one empty string, which is why the
    // push comes before the test for the end.
    arguments.push_back(line.substr(start, blank - start));
    if (blank == std::string::npos) return arguments;
    // After a blank at the very end start equals the line's length, which substr still accepts and
    // answers with an empty string.
    start = blank + 1;
  }
}

// One refused command line and what it is told. As the arguments are split at blanks, an argument
// that itself contains one can't be written here; the tables of vectors are the place for it.
struct Refusal {
  std::string arguments;  // one blank between each
  std::string message;    // between "veltrano: " and the line's end
};

// Refused with status 2 and the message on standard error, followed by the
// hint to --help when `hint`.
void expect_refused(const Refusal& r, bool hint) {
  // Owns the characters the pointers below refer to, so it must stay alive and unchanged until
  // read() has returned.
  const std::vector<std::string> arguments = words(r.arguments);
  std::vector<const char*> pointers;
  // The loop variable has to be a reference: c_str() of a copy would dangle as soon as the copy is
  // gone.
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  const CommandLine got = read(pointers);
  EXPECT_EQ(got.action, CommandLine::kRefuse) << r.arguments;
  // The whole text is compared, so a missing newline or a hint in the wrong kind of refusal fails
  // too.
  EXPECT_EQ(got.text, hint ? refusal(r.message) : "veltrano: " + r.message + "\n") << r.arguments;
  EXPECT_EQ(got.status, 2) << r.arguments;
}

// The arguments themselves are wrong: the hint to --help follows.
TEST(CommandLine, RefusedArguments) {
  // The cut counts the two dashes: "--" and 38 x's make the 40 characters shown.
  const std::string long_option = "--" + std::string(120'000, 'x');
  // A long argument is cut as TERM's value is: 40 characters and "...".
  const std::string long_option_shown = "'--" + std::string(38, 'x') + "...'";
  // Used alone and as the start of longer messages: rows append the suggestion of --log, or the
  // note that a 0 counts as not given.
  const std::string two = "give two of --lap, --speed and --length";
  const std::string only_two =
      "give only two of --lap, --speed and --length: the third is worked out";
  const std::string table =
      "--table needs an --increment other than 0: its nine columns would be one lap time";
  // Rows with more than one fault also fix which is reported. "--lap 45" with an unknown option
  // after it names the option, not the missing second value, and "--lap --speed 60 --length 1"
  // says that --lap lacks a value instead of taking "--speed" as one.
  const Refusal cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--hel", "unknown option '--hel'"},  // no abbreviation
      {"--help=x", "unknown option '--help=x'"},
      {"-hv", "unknown option '-hv'"},
      {"-H", "unknown option '-H'"},
      {"-v", "unknown option '-v'"},
      {"--", "unknown option '--'"},
      {"-", "unexpected argument '-'"},
      {"lap", "unexpected argument 'lap'"},
      {"", "unexpected argument ''"},  // one argument, empty
      // Bytes that would act on a terminal are shown, not sent.
      {"--\x1b[2J", "unknown option '--\\x1b[2J'"},
      {"-\x7f\n", "unknown option '-\\x7f\\x0a'"},
      {"--h\xc3\xb6he", "unknown option '--h\\xc3\\xb6he'"},
      {long_option, "unknown option " + long_option_shown},
      {"--lap 45 " + long_option, "unknown option " + long_option_shown},
      {"--lap 45", two},
      {"--metric", two},
      {"--length 0.75", two + ", or a log with --log FILE"},
      {"--metric --speed 90", two + ", or a log with --log FILE"},
      {"--table --increment 1", two},
      {"--lap 45 --length 0", two + " (a value of 0 counts as not given)"},
      {"--lap 45 --speed 60 --length 0.75", only_two},
      {"--csv --table --length 1", two},  // a log has no table
      {"--lap 45 --lap 46", "--lap is given twice"},
      {"--table --lap 4 --length 1 --table", "--table is given twice"},
      {"--metric --lap 4 --length 1 --english", "give one of --english and --metric"},
      {"--lap", "--lap needs a value"},
      {"--lap --speed 60 --length 1", "--lap needs a value"},
      {"--lap 45 --length", "--length needs a value"},
      // Nine columns of one lap time.
      {"--table --lap 45 --length 1", table},
      {"--table --lap 45 --length 1 --increment 0", table},
      {"--table --lap 45 --speed 60 --length 1 --increment=0", table},
      {"--csv --table --speed 60 --length 1 --increment 0", table},
      {"--lap 45 1", "unexpected argument '1'"},
      {"--table=1 --lap 45 --length 1", "unknown option '--table=1'"},
      {"--lapx 45", "unknown option '--lapx'"},
      {"--la 45", "unknown option '--la'"},
      // A log: one value, no table; its format only where there is a log.
      {"--log", "--log needs a value"},
      {"--log= --length 1", "--log needs a file name ('-' for standard input)"},
      {"--log laps --lap 45 --length 1",
       "--log gives the lap times: give one of --speed and "
       "--length"},
      {"--log laps", "--log gives the lap times: give one of --speed and --length"},
      {"--log laps --lap 45", "--log gives the lap times: give one of --speed and --length"},
      {"--log laps --length 1 --table", "--log answers each lap time, not a table"},
      {"--log a --log b --length 1", "--log is given twice"},
      {"--length 1 --separator ;",
       "--separator is for a log (--log, or --csv with one of --speed and --length)"},
      {"--lap 45 --length 1 --csv --column 2",
       "--column is for a log (--log, or --csv with one of --speed and --length)"},
      {"--lap 45 --length 1 --milliseconds",
       "--milliseconds is for a log (--log, or --csv with one of --speed and --length)"},
      {"--table --lap 45 --length 1 --increment 1 --csv --where Kart=7",
       "--where is for a log (--log, or --csv with one of --speed and --length)"},
      {"--lap 45 --length 1 --group Kart",
       "--group is for a log (--log, or --csv with one of --speed and --length)"},
      {"--lap 45 --length 1 --decimal-comma",
       "--decimal-comma is for --csv: the screen's rows and the summary keep '.'"},
      {"--log - --length 1 --decimal-comma",
       "--decimal-comma is for --csv: the screen's rows and the summary keep '.'"},
      {"--csv --length 1 --where Kart", "--where 'Kart' is no NAME=VALUE (Kart=7)"},
      {"--csv --length 1 --where =7", "--where '=7' is no NAME=VALUE (Kart=7)"},
      {"--csv --length 1 --where 0=7", "--where '0' names no column: they count from 1"},
      {"--csv --length 1 --group 0", "--group '0' names no column: they count from 1"},
      {"--csv --length 1 --group", "--group needs a value"},
      {"--csv --length 1 --milliseconds --milliseconds", "--milliseconds is given twice"},
      {"--csv --length 1 --separator |", "--separator '|' is none of tab, ';', ',' and space"},
      {"--csv --length 1 --separator", "--separator needs a value"},
      {"--csv --length 1 --column 0", "--column '0' names no column: they count from 1"},
      {"--csv --length 1 --column=", "--column '' names no column: they count from 1"},
  };
  for (const Refusal& c : cases) expect_refused(c, true);
}

// The arguments are right but a value is none: what is wrong and the option it
// is wrong with, and no hint.
TEST(CommandLine, RefusedValues) {
  // All digits, so it has the form of a number and must fail as too large, not as "not a number".
  // The message still shows just the first 40 digits.
  const std::string ones(120'000, '1');
  const std::string ones_shown = "'" + std::string(40, '1') + "...'";
  // The option named is the one with the bad value, wherever it stands: in the second row --length
  // comes first and is right, and --lap is blamed.
  const Refusal cases[] = {
      {"--lap abc --length 1", "--lap 'abc' is not a number"},
      {"--length 1 --lap=abc", "--lap 'abc' is not a number"},
      {"--speed 1E39 --length 1", "--speed '1E39' is out of range (Overflow)"},
      {"--length 40000% --lap 1", "--length '40000%' does not fit its type mark (Type mismatch)"},
      {"--lap 1:75 --length 1", "--lap '1:75' has seconds outside 0 to under 60"},
      {"--speed 1:05 --length 1", "--speed '1:05' is not a number"},  // minutes only for a lap time
      {"--lap 45 --length " + ones, "--length " + ones_shown + " is out of range (Overflow)"},
      {"--lap \x1b[2J --length 1", "--lap '\\x1b[2J' is not a number"},
  };
  // The hint is passed as false, so a text that went on to mention --help would fail the
  // comparison.
  for (const Refusal& c : cases) expect_refused(c, false);
}

// Accepted arguments and the request they turn into. Options that are not given are expected as 0
// or false, and the unit system as kEnglish.
TEST(CommandLine, AnswerOptions) {
  struct Case {
    std::vector<const char*> arguments;
    int16_t unit_system;
    // Compared exactly, without tolerance, so a fraction is written as the single the reader
    // should give: 1:05.3 must come out as precisely 65.3f.
    float lap_time, speed, length, increment;
    // reads_lap_times is expected where --csv comes with a speed or a length but no lap time and
    // no table. A lap time of 0 counts as not given, so "--csv --speed 90 --lap 0" reads them as
    // well.
    bool table, csv, reads_lap_times;
  };
  // The row with --lap 0 gives all three options and is still accepted, because the 0 leaves two
  // that count; RefusedArguments has the same three with a lap time of 45 refused.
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
      {{"--csv", "--table", "--lap", "45", "--length", "1", "--increment", "-0.1"},
       kEnglish,
       45,
       0,
       1,
       -0.1f,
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
    // Reads the first two arguments without a check, so each row needs at least two. The
    // std::string in the middle is what makes the + possible between two char pointers.
    const std::string name = c.arguments[0] + std::string(" ") + c.arguments[1];
    // A failure ends the whole test, not just this row, since the fields of answer mean little
    // after a refusal. The text is printed because it says why the arguments were refused.
    ASSERT_EQ(got.action, CommandLine::kAnswer) << name << ": " << got.text;
    const AnswerRequest& request = got.answer;
    EXPECT_EQ(request.values.unit_system, c.unit_system) << name;
    EXPECT_EQ(request.values.lap_time, c.lap_time) << name;
    EXPECT_EQ(request.values.average_speed, c.speed) << name;
    EXPECT_EQ(request.values.track_length, c.length) << name;
    EXPECT_EQ(request.values.lap_time_increment, c.increment) << name;
    EXPECT_EQ(request.table, c.table) << name;
    EXPECT_EQ(request.csv, c.csv) << name;
    EXPECT_EQ(request.reads_lap_times, c.reads_lap_times) << name;
  }
}

TEST(CommandLine, LogOptions) {
  const struct {
    std::vector<const char*> arguments;
    bool reads_lap_times, csv;
    // Empty when --log is not given, while "-" is kept as typed, so the two ways to standard input
    // stay distinguishable in the request.
    std::string log_file;
    // nullopt stands for no --separator on the command line, and is equal to no actual separator.
    std::optional<Separator> separator;
    // A column is given by number or by name: "3" sets the number and leaves the name empty, "Best
    // lap" does the reverse. 0 can mean "no number" because columns count from 1 and --column 0 is
    // refused.
    size_t column_number;
    std::string column_name;
  } cases[] = {
      {{"--csv", "--length", "1"}, true, true, "", std::nullopt, 0, ""},  // standard input
      {{"--log", "laps.csv", "--length", "1"}, true, false, "laps.csv", std::nullopt, 0, ""},
      {{"--log=-", "--speed", "60"}, true, false, "-", std::nullopt, 0, ""},
      {{"--log", "-", "--csv", "--length", "1"}, true, true, "-", std::nullopt, 0, ""},
      {{"--log", "--x", "--length", "1"}, true, false, "--x", std::nullopt, 0, ""},  // a file
      {{"--csv", "--length", "1", "--separator", "tab"}, true, true, "", Separator::kTab, 0, ""},
      {{"--csv", "--length", "1", "--separator=;"}, true, true, "", Separator::kSemicolon, 0, ""},
      {{"--log", "l", "--length", "1", "--separator", "space", "--column", "3"},
       true,
       false,
       "l",
       Separator::kBlanks,
       3,
       ""},
      {{"--log", "l", "--length", "1", "--column", "Best lap"},
       true,
       false,
       "l",
       std::nullopt,
       0,
       "Best lap"},
  };
  for (const auto& c : cases) {
    const CommandLine got = read(c.arguments);
    const std::string name = c.arguments[0] + std::string(" ") + c.arguments[1];
    ASSERT_EQ(got.action, CommandLine::kAnswer) << name << ": " << got.text;
    EXPECT_EQ(got.answer.reads_lap_times, c.reads_lap_times) << name;
    EXPECT_EQ(got.answer.csv, c.csv) << name;
    EXPECT_EQ(got.answer.log_file, c.log_file) << name;
    EXPECT_EQ(got.answer.log_format.separator, c.separator) << name;
    EXPECT_EQ(got.answer.log_format.column.number, c.column_number) << name;
    EXPECT_EQ(got.answer.log_format.column.name, c.column_name) << name;
  }
}

// The remaining log options, once all set and once left out or given in their other form, so that
// both the values and the defaults are seen.
TEST(CommandLine, WhereGroupMillisecondsAndDecimalComma) {
  const CommandLine got = read({"--csv", "--length", "1", "--where", "DRIVER_NUMBER=7=8",
                                "--group=3", "--milliseconds", "--decimal-comma"});
  ASSERT_EQ(got.action, CommandLine::kAnswer) << got.text;
  const LogFormat& format = got.answer.log_format;
  EXPECT_EQ(format.where.name, "DRIVER_NUMBER");  // at the first "="
  EXPECT_EQ(format.where_value, "7=8");
  // Digits alone are taken as a column number, as with --column; the second command line gives the
  // same option a name.
  EXPECT_EQ(format.group.number, 3u);
  EXPECT_TRUE(format.milliseconds);
  EXPECT_TRUE(got.answer.style.decimal_comma);
  const CommandLine plain =
      read({"--log", "-", "--length", "1", "--where", "Kart=", "--group", "Session"});
  ASSERT_EQ(plain.action, CommandLine::kAnswer) << plain.text;
  // Only the name before the "=" is required: "Kart=" is accepted here, while "=7" and "Kart" are
  // in the table of refusals.
  EXPECT_EQ(plain.answer.log_format.where_value, "");  // an empty field is a value too
  EXPECT_EQ(plain.answer.log_format.group.name, "Session");
  EXPECT_FALSE(plain.answer.log_format.milliseconds);
  EXPECT_FALSE(plain.answer.style.decimal_comma);
  // --decimal-comma also for the value and table answers.
  EXPECT_EQ(read({"--csv", "--decimal-comma", "--lap", "45", "--length", "1"}).action,
            CommandLine::kAnswer);
}

TEST(CommandLine, NoArgumentVectorAtAllRuns) {
  // Calls read_command_line directly because read() always puts the program's name first. With a
  // count of 0 even that is absent, so the reader must not step past an argument 0 it has not
  // checked for.
  const char* const none[] = {nullptr};
  EXPECT_EQ(read_command_line(0, none).action, CommandLine::kRun);
}

TEST(CommandLine, UsageSaysWhatUsersLookFor) {
  const std::string usage = read({"-h"}).text;
  // Each part is looked up in the text as printed, so a phrase that is wrapped onto a second line
  // is no longer found: changing the line breaks of the usage can fail this test. In the printf
  // example the doubled backslashes stand for a single one, as a user would type it.
  for (const char* part : {"kart racers",
                           "keys",
                           "standard input is not a terminal",
                           "printf 'i\\r3.75\\r260\\r6' | veltrano",
                           "man veltrano",
                           "--lap TIME",
                           "--speed S",
                           "--length L",
                           "--increment I",
                           "--table",
                           "--csv",
                           "--metric",
                           "--english",
                           "1:05.3",
                           "veltrano --lap 1:05.3 --length 0.75",
                           "veltrano --table --lap 45",
                           "--log FILE",
                           "| veltrano --log - --length 0.75",
                           "--separator",
                           "--column",
                           "summary",
                           "0 counts as not given",
                           "wherever they stand",
                           "--table --increment I",
                           "numbers for a spreadsheet",
                           "--milliseconds",
                           "--where NAME=VALUE",
                           "--group NAME",
                           "--decimal-comma",
                           "no --log with --csv: standard input",
                           "veltrano --csv --length 1 --group Kart"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // One screen, so that the first line stays in view.
  size_t lines = 0;
  // The comparison adds 1 for each newline and 0 for any other character.
  for (const char c : usage) lines += c == '\n';
  EXPECT_LE(lines, 24u);
  // end is set in the loop's condition before it is used. It points at the newline, so end - start
  // is the line's length in bytes without it, and 79 is the longest allowed.
  for (size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

}  // namespace
}  // namespace veltrano
