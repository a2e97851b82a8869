#include "term/terminal.h"

#include <curses.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

}  // namespace

TerminalSession::TerminalSession() {
  problem_ = unusable_terminal();
  const std::string reset = problem_.empty() ? reset_bytes() : std::string();
  if (cur_term != nullptr) del_curterm(cur_term);  // newterm reads its own
  if (!problem_.empty()) {
    problem_status_ = 2;
    return;
  }
  prepare_terminal_restore(STDOUT_FILENO, reset);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    forget_terminal_restore();
    problem_ = "the terminal could not be set up";
    problem_status_ = 1;
    return;
  }
  screen_ = screen;
  raw();   // Ctrl-C, Ctrl-S, Ctrl-Z and the rest arrive as keys
  nonl();  // Enter arrives as 13
  noecho();
  keypad(stdscr, FALSE);  // our decoder reads the key sequences
  meta(stdscr, TRUE);
}

TerminalSession::~TerminalSession() {
  if (screen_ == nullptr) return;
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  forget_terminal_restore();
}

}  // namespace veltrano
