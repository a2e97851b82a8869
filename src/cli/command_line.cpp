#include "cli/command_line.h"

#include <cstdio>
#include <exception>
#include <new>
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
    "Lap time, average speed and track length for kart racers: full screen, keys as\n"
    "its menu names; headless when standard input is not a terminal (Enter is \\r):\n"
    "  printf 'i\\r3.75\\r260\\r6' | veltrano | grep 'LAP TIME ='\n"
    "Given two of lap time, speed and length: the screen's rows after key 6 or 7:\n"
    "  veltrano --lap 1:05.3 --length 0.75\n"
    "  veltrano --table --lap 45 --length 0.75 --increment 0.5\n"
    "Given one, each lap of a log (a header, '#' lines) gives a row, or a summary:\n"
    "  printf 'Lap;Lap time\\n1;45,3\\n2;1:05,3\\n' | veltrano --log - --length 0.75\n"
    "  printf '45300\\n' | veltrano --csv --length 1 --milliseconds --decimal-comma\n"
    "  printf 'Kart,Time\\n7,45\\n9,46\\n' | veltrano --log - --length 1 --where Kart=7\n"
    "  printf 'Kart,Time\\n7,45\\n9,46\\n' | veltrano --csv --length 1 --group Kart\n"
    "  -h, --help, --version  print this usage or the version, wherever they stand\n"
    "  --metric    kph and kilometers (the default is --english: mph and miles)\n"
    "  --lap TIME  65.3 (seconds) or 1:05.3; --speed S, --length L, --increment I\n"
    "  --table     the table page's rows   --csv  numbers for a spreadsheet, with\n"
    "              --decimal-comma ';' and ',' for one in a decimal-comma language\n"
    "  --log FILE  the log ('-', or no --log with --csv: standard input); where it\n"
    "              cannot tell: --separator tab|;|,|space, --column N|NAME,\n"
    "              --milliseconds, --where NAME=VALUE, --group NAME\n"
    "Values read as typed answers (2E3, &H10); 0 counts as not given. man veltrano\n";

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
enum class TextOption { kNone, kLog, kSeparator, kColumn, kWhere, kGroup };

// The options that ask for an answer without keys, each given at most once.
struct AnswerOption {
  std::string_view name;
  float CalculatorState::*value;        // for an option that takes one; nullptr for a switch
  void (*set)(AnswerRequest& request);  // for a switch that is not a unit system
  int16_t unit_system;                  // for --english and --metric
  TextOption text = TextOption::kNone;
  bool for_a_log = false;  // says how to read a log: refused where none is read
  bool takes_argument() const { return value || text != TextOption::kNone; }
};

constexpr AnswerOption kAnswerOptions[] = {
    {"--lap", &CalculatorState::lap_time, nullptr, kNotChosen},
    {"--speed", &CalculatorState::average_speed, nullptr, kNotChosen},
    {"--length", &CalculatorState::track_length, nullptr, kNotChosen},
    {"--increment", &CalculatorState::lap_time_increment, nullptr, kNotChosen},
    {"--table", nullptr, [](AnswerRequest& request) { request.table = true; }, kNotChosen},
    {"--csv", nullptr, [](AnswerRequest& request) { request.csv = true; }, kNotChosen},
    {"--decimal-comma", nullptr, [](AnswerRequest& request) { request.style.decimal_comma = true; },
     kNotChosen},
    {"--english", nullptr, nullptr, kEnglish},
    {"--metric", nullptr, nullptr, kMetric},
    {"--log", nullptr, nullptr, kNotChosen, TextOption::kLog},
    {"--separator", nullptr, nullptr, kNotChosen, TextOption::kSeparator, true},
    {"--column", nullptr, nullptr, kNotChosen, TextOption::kColumn, true},
    {"--milliseconds", nullptr,
     [](AnswerRequest& request) { request.log_format.milliseconds = true; }, kNotChosen,
     TextOption::kNone, true},
    {"--where", nullptr, nullptr, kNotChosen, TextOption::kWhere, true},
    {"--group", nullptr, nullptr, kNotChosen, TextOption::kGroup, true},
};

// A column an option names: why it is refused, or "" when it is taken.
std::string read_column_option(std::string_view option, std::string_view text,
                               ColumnChoice& choice) {
  choice = column_choice(text);
  if (choice.given()) return "";
  return joined({option, " '", shown(text), "' names no column: they count from 1"});
}

// Takes the text of --log, --separator, --column, --where or --group into
// `request`: why it is refused, or "" when it is taken.
std::string read_text_option(TextOption option, std::string_view text, AnswerRequest& request) {
  LogFormat& format = request.log_format;
  switch (option) {
    case TextOption::kNone:
      break;
    case TextOption::kLog:
      if (text.empty()) return "--log needs a file name ('-' for standard input)";
      request.log_file = text;
      break;
    case TextOption::kSeparator:
      format.separator = separator_named(text);
      if (!format.separator)
        return joined({"--separator '", shown(text), "' is none of tab, ';', ',' and space"});
      break;
    case TextOption::kColumn:
      return read_column_option("--column", text, format.column);
    case TextOption::kWhere: {
      const size_t equals = text.find('=');
      if (equals == std::string_view::npos || equals == 0)
        return joined({"--where '", shown(text), "' is no NAME=VALUE (Kart=7)"});
      format.where_value = text.substr(equals + 1);
      return read_column_option("--where", text.substr(0, equals), format.where);
    }
    case TextOption::kGroup:
      return read_column_option("--group", text, format.group);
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
  if (option.set) option.set(request);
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

// The rules between the options read (`seen`): which answer they ask for,
// and the combinations that ask for none.
CommandLine with_rules_between_options(CommandLine command_line, bool zero_given,
                                       const std::vector<const AnswerOption*>& seen) {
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
  if (!request.reads_lap_times) {
    for (const AnswerOption* option : seen) {
      if (option->for_a_log) {
        return refused(joined(
            {option->name, " is for a log (--log, or --csv with one of --speed and --length)"}));
      }
    }
  }
  if (request.style.decimal_comma && !request.csv)
    return refused("--decimal-comma is for --csv: the screen's rows and the summary keep '.'");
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
  return with_rules_between_options(std::move(command_line), zero_given, seen);
}

// The text for standard output, or 1 with a word on standard error when it could not go.
int print(std::string_view text, int status) {
  const std::string failure = write_whole(stdout, text, "standard output");
  if (failure.empty()) return status;
  std::fprintf(stderr, "veltrano: %s\n", failure.c_str());
  return 1;
}

// What a log's answer says when the summary's laps outgrow the memory there
// is: the rows so far have gone out, and nothing else is lost.
constexpr std::string_view kOutOfMemory =
    "veltrano: out of memory for the log's laps: no answer is complete\n";

int answer_lap_times(const AnswerRequest& request, ByteInput& lap_times) {
  LapTimeLog log(request.values, request.log_format,
                 request.csv ? LapTimeLog::kCsv : LapTimeLog::kSummary, request.style);
  std::string rows;
  std::string refusals;
  // Read in pieces, so that memory stays the same however long the log; each
  // piece's rows go out before the next read waits, so that a live log is
  // answered as it grows.
  std::vector<char> buffer(16 * 1024);
  try {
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
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "veltrano: %s\n", e.what());
        return 1;
      }
      if (read.kind == InputRead::kEnded) break;
      if (read.kind == InputRead::kBytes)
        log.take(std::string_view(buffer.data(), read.size), rows, refusals);
    }
    log.finish(rows, refusals);
  } catch (const std::bad_alloc&) {
    // The refusals so far are said; what is said here needs no memory.
    write_whole(stderr, refusals, "standard error");
    std::fwrite(kOutOfMemory.data(), 1, kOutOfMemory.size(), stderr);
    return 1;
  }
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
