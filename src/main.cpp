// Veltrano: lap time, average speed and track length for kart racers.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

#include "app/command_line.h"
#include "term/headless.h"
#include "term/terminal.h"

int main(int argc, char* argv[]) {
  const veltrano::CommandLine command_line = veltrano::read_command_line(argc, argv);
  if (command_line.action != veltrano::CommandLine::kRun) {
    return veltrano::answer_command_line(command_line);
  }
  std::setlocale(LC_ALL, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!isatty(STDIN_FILENO)) return veltrano::run_headless(utf8);
  return veltrano::run_terminal(utf8);
}
