/*
 * Passes each request on to the system or the terminal functions, reading from standard input and
 * writing to standard output.
 */
#include "term/terminal_io.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "term/terminal_write.h"

namespace veltrano {

namespace {

// The call has already run when its value arrives here, so errno is still its own; 0, as at end of
// input or a timeout, carries no error.
TerminalIo::Result result_of(ssize_t value) { return {value, value < 0 ? errno : 0}; }

class SystemTerminalIo final : public TerminalIo {
 public:
  Result read(std::span<char> buffer) override {
    return result_of(::read(STDIN_FILENO, buffer.data(), buffer.size()));
  }
  Result look(pollfd& keyboard, const timespec& no_time) override {
    // The null mask leaves the blocked signals as they are, where wait() lets the job control ones
    // in.
    return result_of(::ppoll(&keyboard, 1, &no_time, nullptr));
  }
  Result wait(pollfd& keyboard, const timespec* timeout) override {
    return result_of(poll_keyboard(keyboard, timeout));
  }
  // Unqualified, the name would find this member and call itself without end.
  void begin_waiting() override { veltrano::begin_waiting(); }
  void end_waiting() override { veltrano::end_waiting(); }
  bool events_pending() override { return terminal_events_pending(); }
  TerminalEvents take_events() override { return take_terminal_events(); }
  std::optional<Size> size() override {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
    return Size{size.ws_row, size.ws_col};
  }
  bool write(std::string_view bytes) override { return write_all(STDOUT_FILENO, bytes); }
  // The result is dropped: the caller is not told when bytes were given up.
  void write_now(std::string_view bytes) override { write_within(STDOUT_FILENO, bytes, 0); }
  Clock::time_point now() override { return Clock::now(); }
};

}  // namespace

TerminalIo& system_terminal_io() {
  static SystemTerminalIo io;  // holds nothing: one for the whole run
  return io;
}

}  // namespace veltrano
