// The command line: decided before anything touches the terminal.
#pragma once

#include <string>

namespace veltrano {

struct CommandLine {
  enum Action {
    kRun,     // no arguments: start the calculator
    kPrint,   // print `text` on standard output and end
    kRefuse,  // print `text` on standard error and end
  };
  Action action;
  std::string text;
  int status = 0;  // the exit status when the program ends here
};

// What the arguments (argv as main received it) ask for. The first argument decides, as with
// most tools: "--help --bogus" prints the usage.
CommandLine read_command_line(int argc, const char* const argv[]);

// Prints what a kPrint or kRefuse command line says; its exit status, or 1 when the text could
// not be written.
int answer_command_line(const CommandLine& command_line);

}  // namespace veltrano
