// Giving the terminal back on every way out, and taking it again after a stop.
// Signal handlers may only use write(), tcsetattr() and their like: everything
// is prepared before the program starts drawing.
#pragma once

#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <string_view>

#include "term/typed_ahead.h"

namespace veltrano {

struct TerminalModes {
  int fd;           // the terminal the modes belong to (the keyboard's)
  termios user;     // as the program found them
  termios program;  // raw, as the program runs
};

// Saves what is needed to give the terminal back (`reset_bytes` undo the
// program's screen setup, `enter_bytes` redo it) and installs the handlers:
// every signal whose default ends the process restores the terminal and then
// ends it as the signal would (one ignored at start stays ignored); SIGTSTP,
// SIGTTIN and SIGTTOU give the terminal back and stop, SIGCONT takes it again
// (in the foreground only, and not when a signal that ends the program waits);
// SIGWINCH is noted. A stop or a continue that comes during a screen update
// is taken when the program next waits for input (see `begin_waiting`), so
// the terminal is never given back in the middle of one. The caller is taken
// to have set the program's modes, or to call `take_terminal`. The modes are
// set through `set_modes`: tcsetattr(), or a test's stand-in that counts (it
// is called from the handlers).
using SetModes = int (*)(int fd, int when, const termios* modes);
void prepare_terminal_restore(const TerminalModes& modes, int output_fd,
                              std::string_view reset_bytes, std::string_view enter_bytes,
                              SetModes set_modes = ::tcsetattr);
// Sets the program's modes and takes the screen; started in the background,
// it first stops until brought to the foreground. Nothing typed is dropped:
// the keys already waiting, read through the user's modes, are counted
// first, and what was taken so is given back.
[[nodiscard]] TypedAhead take_terminal();
// The normal way out: the terminal given back (waiting at most `wait_ms` for
// output that does not go through); the handlers then only end the program as
// the signal would.
void restore_terminal(int wait_ms);

// Between the two the program only waits for input: a stop, a continue or a
// resize is taken at once, and one that came during the update before is
// taken by `begin_waiting`. One that leaves an event to take (see
// `terminal_events_pending`) also cuts the wait short: the keyboard is
// non-blocking until `end_waiting`, so a read from it returns at once (a
// poll does not: see `poll_keyboard`).
void begin_waiting();
void end_waiting();
class WaitingForInput {
 public:
  WaitingForInput() { begin_waiting(); }
  ~WaitingForInput() { end_waiting(); }
  WaitingForInput(const WaitingForInput&) = delete;
  WaitingForInput& operator=(const WaitingForInput&) = delete;
};

// What happened to the terminal since last asked.
struct TerminalEvents {
  bool resized = false;
  bool resumed = false;  // the program was stopped (or continued) and took the terminal again
};
TerminalEvents take_terminal_events();
// Whether there are events to take, without taking them.
bool terminal_events_pending();
// ppoll() on the keyboard while waiting, the stops, SIGCONT and SIGWINCH held
// back until it starts, so one that comes just before cannot be missed: -1
// with EINTR when there are events to take.
int poll_keyboard(pollfd& keyboard, const timespec* timeout);

}  // namespace veltrano
