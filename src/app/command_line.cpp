/*
 * Turns the arguments into a decision and, as a separate step, carries it out. The first function
 * only builds an action, a text and an exit status and prints nothing; the second writes that text
 * to the stream the action selects and settles the final status.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "report/printable_text.h"

namespace veltrano {
namespace {

constexpr std::string_view kUsage =
    "Usage: veltrano [--help | --version]\n"
    "Lap time, average speed and track length for kart racers: type two of them\n"
    "and it works out the third, or shows a table of lap times and speeds.\n"
    "\n"
    "It runs full screen in the terminal and is driven by keys: the menu names\n"
    "them, and ESC at the menu quits.\n"
    "\n"
    "Headless: when standard input is not a terminal, the keys are read from it as\n"
    "bytes (Enter is \\r) and the last screen is printed at the end, for example\n"
    "  printf 'i\\r3.75\\r260\\r6' | veltrano | grep 'LAP TIME ='\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this usage and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The manual: man veltrano\n";

}  // namespace

CommandLine read_command_line(int argc, const char* const argv[]) {
  // This test must come first, since argv[1] is read right after it.
  if (argc < 2) return {CommandLine::kRun, "", 0};
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") return {CommandLine::kPrint, std::string(kUsage), 0};
  if (first == "--version") {
    return {CommandLine::kPrint, "veltrano " VELTRANO_VERSION "\n", 0};
  }
  // "-x" is an unknown option, while a lone "-", an empty argument or a plain word is an
  // unexpected argument.
  const char* what =
      first.starts_with('-') && first != "-" ? "unknown option" : "unexpected argument";
  return {CommandLine::kRefuse,
          std::string("veltrano: ") + what + " '" + printable_text(first) +
              "'\nTry 'veltrano --help' for more information.\n",
          2};
}

int answer_command_line(const CommandLine& command_line) {
  // The flush is part of the test because buffered output can seem written and fail only when it
  // reaches a full disk or a closed pipe.
  std::FILE* out = command_line.action == CommandLine::kPrint ? stdout : stderr;
  const bool written = std::fwrite(command_line.text.data(), 1, command_line.text.size(), out) ==
                           command_line.text.size() &&
                       std::fflush(out) == 0;
  // A refusal keeps its status 2 even when its message could not be written; a failed --help turns
  // 0 into 1.
  return written || command_line.action == CommandLine::kRefuse ? command_line.status : 1;
}

}  // namespace veltrano
