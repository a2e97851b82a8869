// The command line: decided before anything touches the terminal.
#pragma once

#include <string>

#include "answers/command_answer.h"
#include "keys/byte_input.h"
#include "log/log_format.h"

namespace veltrano {

// Answers without keys: two of lap time, speed and length (a value of 0 counts as
// not given, as on the screen), and how to show what they give.
struct AnswerRequest : ValuesRequest {
  // Only a speed or a length, with --log or --csv: a row for each lap time of
  // a log (with --csv), or the session's summary.
  bool reads_lap_times = false;
  // --log: the file main opens for answer_command_line; "-" or "" (not given):
  // standard input.
  std::string log_file;
  LogFormat log_format;  // --separator and --column
};

struct CommandLine {
  enum Action {
    kRun,     // no arguments: start the calculator
    kPrint,   // print `text` on standard output and end
    kRefuse,  // print `text` on standard error and end
    kAnswer,  // print what `answer` asks for and end
  };
  Action action;
  std::string text;
  int status = 0;  // the exit status when the program ends here
  AnswerRequest answer;
};

// What the arguments (argv as main received it) ask for. "--help" ("-h") and "--version"
// are taken wherever they stand, whatever else is given, the first of the two when both
// are: "--lap 45 --help" and "--bogus --help" print the usage.
CommandLine read_command_line(int argc, const char* const argv[]);

// Prints what a command line other than kRun says, reading lap times from `lap_times` (the
// log file's, or standard input) when it asks for them; its exit status, or 1 (with a word on
// standard error) when standard output could not be written or the log not read.
int answer_command_line(const CommandLine& command_line, ByteInput& lap_times);

}  // namespace veltrano
