#include "term/terminal.h"

#include <curses.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "app/calculator.h"
#include "console/console.h"
#include "console/program_exit.h"
#include "term/curses_terminal.h"
#include "term/terminal_restore.h"

// Last: its capability macros would rename members of the headers above.
#include <term.h>

namespace veltrano {

namespace {

std::string capability_text(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? std::string() : value;
}

// Why this terminal cannot be used, or empty when it can. Touches nothing.
std::string unusable_terminal() {
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
    return std::string("unknown terminal type '") + term + "'";
  if (capability_text("cup").empty())
    return std::string("terminal '") + term + "' cannot move its cursor";
  return {};
}

// What undoes the program's screen setup, for a signal handler to send.
std::string reset_bytes() {
  std::string bytes =
      capability_text("sgr0") + capability_text("cnorm") + CursesTerminal::cursor_shape_reset();
  bytes += capability_text("rmcup");
  return bytes;
}

// Owns curses from start to end: whatever ends the program, the terminal is
// given back on the way out.
class CursesSession {
 public:
  explicit CursesSession(const std::string& reset_bytes) {
    prepare_terminal_restore(STDOUT_FILENO, reset_bytes);
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) return;
    raw();   // Ctrl-C, Ctrl-S, Ctrl-Z and the rest arrive as keys
    nonl();  // Enter arrives as 13
    noecho();
    keypad(stdscr, FALSE);  // our decoder reads the key sequences
    meta(stdscr, TRUE);
  }
  ~CursesSession() {
    if (screen_ == nullptr) return;
    endwin();
    delscreen(screen_);
    forget_terminal_restore();
  }
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;
  bool started() const { return screen_ != nullptr; }

 private:
  SCREEN* screen_ = nullptr;
};

}  // namespace

int run_terminal(bool utf8) {
  const std::string problem = unusable_terminal();
  const std::string reset = problem.empty() ? reset_bytes() : std::string();
  if (cur_term != nullptr) del_curterm(cur_term);  // newterm reads its own
  if (!problem.empty()) {
    std::fprintf(stderr, "veltrano: %s\n", problem.c_str());
    return 2;
  }
  int status = 0;
  std::string failure;
  {
    CursesSession session(reset);
    if (!session.started()) {
      failure = "the terminal could not be set up";
    } else {
      CursesTerminal terminal(utf8);
      Console console(terminal, terminal,
                      [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); });
      try {
        status = Calculator(console).run();
      } catch (const ProgramExit& exit) {
        status = exit.status;
      } catch (const std::exception& e) {
        failure = e.what();
      }
      terminal.reset_cursor_shape();
    }
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "veltrano: %s\n", failure.c_str());
    return 1;
  }
  return status;
}

}  // namespace veltrano
