#include "cli/command_line.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/command_answer.h"
#include "calc/lap_time_reading.h"
#include "calc/missing_value.h"
#include "keys/program_exit.h"
#include "log/lap_time_log.h"
#include "numbers/joined.h"
#include "report/printable_text.h"
#include "report/stream_write.h"

namespace veltrano {
namespace {

// One screen of 24 lines, so that all of it stays in view.
constexpr std::string_view kUsage =
    "Usage: veltrano [--help | --version]\n"
    "       veltrano [--metric] [--table --increment I] [--csv] two of\n"
    "                --lap TIME, --speed S, --length L\n"
    "       veltrano [--metric] [--csv] --length L (or --speed S) [--log FILE]\n"
    "Lap time, average speed and track length for kart racers. With no arguments\n"
    "it runs full screen, driven by the keys its menu names (ESC quits). Headless,\n"
    "when standard input is not a terminal, the keys are read from it as bytes\n"
    "(Enter is \\r) and the last screen is printed at the end:\n"
    "  printf 'i\\r3.75\\r260\\r6' | veltrano | grep 'LAP TIME ='\n"
    "Given two of lap time, speed and length, it prints the value panel's rows as\n"
    "the screen shows them after key 6 (the third worked out), or the table's:\n"
    "  veltrano --lap 1:05.3 --length 0.75\n"
    "  veltrano --table --lap 45 --length 0.75 --increment 0.5\n"
    "Given one, each lap of a log (a header, '#' lines) gives a row, or a summary:\n"
    "  printf 'Lap;Lap time\\n1;45,3\\n2;1:05,3\\n' | veltrano --log - --length 0.75\n"
    "  -h, --help, --version  print this usage or the version, wherever they stand\n"
    "  --metric       kph and kilometers (the default is --english: mph and miles)\n"
    "  --lap TIME     lap time, seconds (65.3) or minutes and seconds (1:05.3)\n"
    "  --speed S, --length L, and --increment I (seconds) for the table\n"
    "  --table        the table page's rows    --csv  numbers for a spreadsheet\n"
    "  --log FILE     the log (standard input without it or with '-'); and where it\n"
    "                 cannot tell: --separator tab|;|,|space, --column N|NAME\n"
    "Values are read as typed answers are (1.5, 2E3, &H10); 0 counts as not given.\n"
    "The manual: man veltrano\n";

constexpr const char* kHint = "Try 'veltrano --help' for more information.\n";

std::string shown(std::string_view argument) {
  return printable_text(argument, kLongestOutsideTextShown);
}

CommandLine refused(std::string_view why, bool hint = true) {
  return {CommandLine::kRefuse, joined({"veltrano: ", why, "\n", hint ? kHint : ""}), 2, {}};
}

CommandLine refused_argument(std::string_view argument) {
  const char* what =
      argument.starts_with('-') && argument != "-" ? "unknown option" : "unexpected argument";
  return refused(joined({what, " '", shown(argument), "'"}));
}

// The options that take a text, not a value.
enum class TextOption { kNone, kLog, kSeparator, kColumn };

// The options that ask for an answer without keys, each given at most once.
struct AnswerOption {
  std::string_view name;
  float CalculatorState::*value;  // for an option that takes one; nullptr for a switch
  bool AnswerRequest::*flag;      // for a switch that is not a unit system
  int16_t unit_system;            // for --english and --metric
  TextOption text = TextOption::kNone;
  bool takes_argument() const { return value || text != TextOption::kNone; }
};

constexpr AnswerOption kAnswerOptions[] = {
    {"--lap", &CalculatorState::lap_time, nullptr, kNotChosen},
    {"--speed", &CalculatorState::average_speed, nullptr, kNotChosen},
    {"--length", &CalculatorState::track_length, nullptr, kNotChosen},
    {"--increment", &CalculatorState::lap_time_increment, nullptr, kNotChosen},
    {"--table", nullptr, &AnswerRequest::table, kNotChosen},
    {"--csv", nullptr, &AnswerRequest::csv, kNotChosen},
    {"--english", nullptr, nullptr, kEnglish},
    {"--metric", nullptr, nullptr, kMetric},
    {"--log", nullptr, nullptr, kNotChosen, TextOption::kLog},
    {"--separator", nullptr, nullptr, kNotChosen, TextOption::kSeparator},
    {"--column", nullptr, nullptr, kNotChosen, TextOption::kColumn},
};

// Takes the text of --log, --separator or --column into `request`: why it is refused, or
// "" when it is taken.
std::string read_text_option(TextOption option, std::string_view text, AnswerRequest& request) {
  switch (option) {
    case TextOption::kNone:
      break;
    case TextOption::kLog:
      if (text.empty()) return "--log needs a file name ('-' for standard input)";
      request.log_file = text;
      break;
    case TextOption::kSeparator:
      request.log_format.separator = separator_named(text);
      if (!request.log_format.separator)
        return joined({"--separator '", shown(text), "' is none of tab, ';', ',' and space"});
      break;
    case TextOption::kColumn:
      request.log_format.column = column_choice(text);
      if (!request.log_format.column.given())
        return joined({"--column '", shown(text), "' names no column: they count from 1"});
      break;
  }
  return "";
}

// The option an argument names, with its "=value" when it has one.
const AnswerOption* answer_option(std::string_view argument, std::string_view* attached) {
  for (const AnswerOption& option : kAnswerOptions) {
    if (argument == option.name) return &option;
    if (option.takes_argument() && argument.starts_with(option.name) &&
        argument.substr(option.name.size()).starts_with('=')) {
      *attached = argument.substr(option.name.size() + 1);
      return &option;
    }
  }
  return nullptr;
}

// An argument taken: the option it names and the text given with it, or why
// it is refused.
struct TakenOption {
  const AnswerOption* option = nullptr;
  std::string_view text;  // for an option that takes one
  std::optional<CommandLine> refusal;
};

// The option argv[i] names (each at most once: `seen` holds those before it)
// and its text, "--lap=45" or "--lap 45", which moves `i` past it.
TakenOption take_option(int argc, const char* const argv[], int& i,
                        std::vector<const AnswerOption*>& seen) {
  const std::string_view argument = argv[i];
  TakenOption taken;
  const bool has_attached = argument.find('=') != std::string_view::npos;
  taken.option = answer_option(argument, &taken.text);
  const AnswerOption* option = taken.option;
  if (!option) return {nullptr, {}, refused_argument(argument)};
  for (const AnswerOption* earlier : seen) {
    if (earlier == option) return {nullptr, {}, refused(joined({option->name, " is given twice"}))};
    if (option->unit_system != kNotChosen && earlier->unit_system != kNotChosen)
      return {nullptr, {}, refused("give one of --english and --metric")};
  }
  seen.push_back(option);
  if (option->takes_argument() && !has_attached) {
    // "--lap --speed 60" lacks the lap time; "--lap -5" is one.
    std::string_view unused;
    if (i + 1 == argc || answer_option(argv[i + 1], &unused))
      return {nullptr, {}, refused(joined({option->name, " needs a value"}))};
    taken.text = argv[++i];
  }
  return taken;
}

// Takes an option and its text into `request`; a refused value, or nullopt.
// `zero_given`: whether a lap time, speed or length of 0 was given.
std::optional<CommandLine> read_option(const AnswerOption& option, std::string_view text,
                                       AnswerRequest& request, bool& zero_given) {
  if (option.unit_system != kNotChosen) request.values.unit_system = option.unit_system;
  if (option.flag) request.*option.flag = true;
  if (!option.takes_argument()) return std::nullopt;
  if (option.text != TextOption::kNone) {
    if (const std::string why = read_text_option(option.text, text, request); !why.empty())
      return refused(why);
    return std::nullopt;
  }
  const ValueReading reading =
      option.value == &CalculatorState::lap_time ? read_lap_time(text) : read_value(text);
  if (!reading.accepted()) {
    return refused(
        joined({option.name, " '", shown(text), "' ", value_status_text(reading.status)}), false);
  }
  request.values.*option.value = reading.value;
  zero_given =
      zero_given || (reading.value == 0.0f && option.value != &CalculatorState::lap_time_increment);
  return std::nullopt;
}

// The rules between the options read: which answer they ask for, and the
// combinations that ask for none.
CommandLine with_rules_between_options(CommandLine command_line, bool zero_given) {
  AnswerRequest& request = command_line.answer;
  if (request.values.unit_system == kNotChosen) request.values.unit_system = kEnglish;
  const float given = count_given(request.values);
  const bool log_given = !request.log_file.empty();
  const bool one_given = given == 1.0f && request.values.lap_time == 0.0f;
  request.reads_lap_times = !request.table && one_given && (request.csv || log_given);
  if (log_given && !request.reads_lap_times) {
    return refused(request.table ? "--log answers each lap time, not a table"
                                 : "--log gives the lap times: give one of --speed and --length");
  }
  if (!request.reads_lap_times &&
      (request.log_format.separator || request.log_format.column.given())) {
    return refused(
        "--separator and --column are for a log (--log, or --csv with one of --speed and "
        "--length)");
  }
  if (given < 2.0f && !request.reads_lap_times) {
    // One of speed and length is all a log needs: say how to give it one.
    return refused(joined({"give two of --lap, --speed and --length",
                           zero_given ? " (a value of 0 counts as not given)" : "",
                           one_given && !request.table ? ", or a log with --log FILE" : ""}));
  }
  if (given == 3.0f && !request.table)
    return refused("give only two of --lap, --speed and --length: the third is worked out");
  if (request.table && request.values.lap_time_increment == 0.0f)
    return refused(
        "--table needs an --increment other than 0: its nine columns would be one lap time");
  return command_line;
}

// Arguments to options, each refused as soon as it is read; then the rules between them.
CommandLine read_answer_options(int argc, const char* const argv[]) {
  CommandLine command_line{CommandLine::kAnswer, "", 0, {}};
  command_line.answer.values.unit_system = kNotChosen;
  std::vector<const AnswerOption*> seen;
  bool zero_given = false;
  for (int i = 1; i < argc; ++i) {
    const TakenOption taken = take_option(argc, argv, i, seen);
    if (taken.refusal) return *taken.refusal;
    if (std::optional<CommandLine> refusal =
            read_option(*taken.option, taken.text, command_line.answer, zero_given))
      return *refusal;
  }
  return with_rules_between_options(std::move(command_line), zero_given);
}

// The text for standard output, or 1 with a word on standard error when it could not go.
int print(std::string_view text, int status) {
  const std::string failure = write_whole(stdout, text, "standard output");
  if (failure.empty()) return status;
  std::fprintf(stderr, "veltrano: %s\n", failure.c_str());
  return 1;
}

int answer_lap_times(const AnswerRequest& request, ByteInput& lap_times) {
  LapTimeLog log(request.values, request.log_format,
                 request.csv ? LapTimeLog::kCsv : LapTimeLog::kSummary);
  std::string rows;
  std::string refusals;
  // Read in pieces, so that memory stays the same however long the log; each
  // piece's rows go out before the next read waits, so that a live log is
  // answered as it grows.
  std::vector<char> buffer(16 * 1024);
  while (!log.stopped()) {
    if (print(rows, 0) != 0) return 1;
    write_whole(stderr, refusals, "standard error");
    rows.clear();
    refusals.clear();
    InputRead read{InputRead::kEnded};
    try {
      read = lap_times.read(buffer, std::nullopt);
    } catch (const ProgramExit& exit) {
      return exit.status;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "veltrano: %s\n", e.what());
      return 1;
    }
    if (read.kind == InputRead::kEnded) break;
    if (read.kind == InputRead::kBytes)
      log.take(std::string_view(buffer.data(), read.size), rows, refusals);
  }
  log.finish(rows, refusals);
  if (print(rows, 0) != 0) return 1;
  write_whole(stderr, refusals, "standard error");
  return log.any_refused() ? 2 : 0;
}

}  // namespace

CommandLine read_command_line(int argc, const char* const argv[]) {
  if (argc < 2) return {CommandLine::kRun, "", 0, {}};
  // Wherever they stand and whatever stands beside them, so that every order
  // gives the same answer; of the two, the first.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h")
      return {CommandLine::kPrint, std::string(kUsage), 0, {}};
    if (argument == "--version")
      return {CommandLine::kPrint, "veltrano " VELTRANO_VERSION "\n", 0, {}};
  }
  const std::string_view first = argv[1];
  std::string_view attached;
  if (!answer_option(first, &attached)) return refused_argument(first);
  return read_answer_options(argc, argv);
}

int answer_command_line(const CommandLine& command_line, ByteInput& lap_times) {
  switch (command_line.action) {
    case CommandLine::kRun:
      break;
    case CommandLine::kPrint:
      return print(command_line.text, command_line.status);
    case CommandLine::kRefuse:
      // The status says it even when the message cannot be written.
      write_whole(stderr, command_line.text, "standard error");
      return command_line.status;
    case CommandLine::kAnswer: {
      if (command_line.answer.reads_lap_times)
        return answer_lap_times(command_line.answer, lap_times);
      const Answer answer = answer_values(command_line.answer);
      if (answer.problem.empty()) return print(answer.text, 0);
      write_whole(stderr, joined({"veltrano: ", answer.problem, "\n"}), "standard error");
      return 2;
    }
  }
  return command_line.status;
}

}  // namespace veltrano
