// What the real terminal asks of the system, one call a member: the program's
// are the system calls themselves, a test's a script, so every way through
// the wait can be taken in process.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <span>
#include <string_view>

#include "term/terminal_restore.h"

namespace veltrano {

class TerminalIo {
 public:
  using Clock = std::chrono::steady_clock;
  // What a call gave: its value, or -1 and the errno that says why.
  struct Result {
    ssize_t value;
    int error = 0;
  };
  struct Size {
    int rows;
    int columns;
  };

  virtual ~TerminalIo() = default;

  // read() from the keyboard.
  virtual Result read(std::span<char> buffer) = 0;
  // ppoll() on the keyboard for a look that does not wait.
  virtual Result look(pollfd& keyboard, const timespec& no_time) = 0;
  // poll_keyboard(): a wait, the job control signals let in only while it waits.
  virtual Result wait(pollfd& keyboard, const timespec* timeout) = 0;
  // begin_waiting() and end_waiting(), terminal_events_pending() and
  // take_terminal_events().
  virtual void begin_waiting() = 0;
  virtual void end_waiting() = 0;
  virtual bool events_pending() = 0;
  virtual TerminalEvents take_events() = 0;
  // The window's size (TIOCGWINSZ) as the terminal tells it (0 for a side it
  // does not know), when it does.
  virtual std::optional<Size> size() = 0;
  // write_all() to the terminal: false once it is gone.
  virtual bool write(std::string_view bytes) = 0;
  // write_within() without waiting: what the terminal takes at once.
  virtual void write_now(std::string_view bytes) = 0;
  virtual Clock::time_point now() = 0;
};

// The system's own, on standard input and output.
TerminalIo& system_terminal_io();

}  // namespace veltrano
