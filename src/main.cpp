// Veltrano: lap time, average speed and track length for kart racers.
// Where the terminal and headless front ends are wired to the calculator.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "app/calculator.h"
#include "cli/command_line.h"
#include "console/console.h"
#include "headless/headless.h"
#include "keys/input_keys.h"
#include "keys/program_exit.h"
#include "locale_name.h"
#include "report/printable_text.h"
#include "report/stream_write.h"
#include "term/real_terminal.h"
#include "term/terminal.h"

namespace {

using veltrano::Console;

// The calculator's own status, or the one its ending carried up.
int run_calculator(Console& console, std::string& failure, bool& inside_answer) {
  try {
    return veltrano::Calculator(console).run();
  } catch (const veltrano::ProgramExit& exit) {
    inside_answer = exit.inside_answer;
    return exit.status;
  } catch (const std::exception& e) {
    failure = e.what();
    return 1;
  }
}

int report(int status, const std::string& failure) {
  if (failure.empty()) return status;
  veltrano::say(failure);
  return 1;
}

// Whether the locale's character set is UTF-8, all the locale decides here.
// Told by the locale's name where it names a codeset (utf8_by_name), which
// spares loading the locale's files; else asked of a locale object that is
// freed again (its file is unmapped, not kept for the whole run). Headless it
// is asked only when a byte from 128 up is typed.
bool utf8_locale() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') break;
  }
  if (name == nullptr || *name == '\0') return false;
  if (const std::optional<bool> named = veltrano::utf8_by_name(name)) return *named;
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t{});
  if (locale == locale_t{}) return false;  // not installed: the C locale
  // Asked as the thread's locale: a static C library's nl_langinfo_l says
  // ASCII for any locale object.
  const locale_t before = uselocale(locale);
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  uselocale(before);
  freelocale(locale);
  return utf8;
}

int run_headless() {
  veltrano::HeadlessInput input(STDIN_FILENO);
  // Headless, the locale decides only how typed bytes from 128 up are read.
  veltrano::InputKeys keys(input, veltrano::KeyDecoder(utf8_locale));
  veltrano::HeadlessDisplay display;
  Console console(keys, display, [](std::chrono::milliseconds) {});  // a script needs no pause
  std::string failure;
  bool inside_answer = false;
  const int status = run_calculator(console, failure, inside_answer);
  const std::string write_failure = veltrano::print_screen(console.shown());
  if (!write_failure.empty() || !failure.empty())
    return report(report(status, failure), write_failure);
  // Headless, only the input's end stops an answer: the script is most likely wrong.
  if (inside_answer) {
    veltrano::say(veltrano::kEndedInsideAnswerMessage);
    return veltrano::kEndedInsideAnswer;
  }
  return status;
}

int run_terminal(bool utf8) {
  int status = 0;
  std::string failure;
  {
    veltrano::TerminalSession session;
    if (!session.problem().empty()) {
      veltrano::say(session.problem());
      return session.problem_status();
    }
    veltrano::RealTerminal terminal(session.typed_ahead(), utf8);
    veltrano::InputKeys keys(terminal, terminal.key_decoder());
    Console console(keys, terminal,
                    [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); });
    keys.on_resize([&console] { console.redraw(); });
    bool inside_answer = false;  // a terminal's answer ends only by its own failure or a signal
    status = run_calculator(console, failure, inside_answer);
  }  // the terminal is given back before any message
  return report(status, failure);
}

// The log --log names, or -1 with why not. A directory is refused here, where
// reading it would fail only later; a FIFO waits for its writer, as any reader
// of one does, and is then read as it grows.
int open_log(const std::string& path, std::string& problem) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    problem = std::strerror(EISDIR);
    return -1;
  }
  return fd;
}

}  // namespace

int main(int argc, char* argv[]) {
  const veltrano::CommandLine command_line = veltrano::read_command_line(argc, argv);
  if (command_line.action != veltrano::CommandLine::kRun) {
    const std::string& log = command_line.answer.log_file;
    std::string problem;
    const bool standard_input = log.empty() || log == "-";
    const int fd = standard_input ? STDIN_FILENO : open_log(log, problem);
    const std::string log_named =
        "--log '" + veltrano::printable_text(log, veltrano::kLongestOutsideTextShown) + "'";
    if (fd < 0) {
      veltrano::say(log_named + ": " + problem);
      return 2;
    }
    veltrano::HeadlessInput lap_times(fd, veltrano::system_input_calls(),
                                      standard_input ? "standard input" : log_named);
    return veltrano::answer_command_line(command_line, lap_times);
  }
  return isatty(STDIN_FILENO) ? run_terminal(utf8_locale()) : run_headless();
}
