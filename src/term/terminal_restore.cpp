#include "term/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace veltrano {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Static because a signal handler can reach nothing else.
int restore_fd = -1;    // the terminal, for the modes and the reset bytes
termios saved_modes;    // as the program found them
char reset_bytes[512];  // leave the alternate screen, show the cursor, ...
size_t reset_length = 0;
volatile sig_atomic_t armed = 0;  // set while the program owns the terminal

void restore_and_reraise(int signal_number) {
  if (armed) {
    armed = 0;
    for (size_t done = 0; done < reset_length;) {
      const ssize_t n = ::write(restore_fd, reset_bytes + done, reset_length - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::tcsetattr(restore_fd, TCSANOW, &saved_modes);
  }
  // The handler was installed to run once: this now ends the program as the
  // signal would have.
  ::raise(signal_number);
}

}  // namespace

void prepare_terminal_restore(int terminal_fd, std::string_view bytes) {
  restore_fd = terminal_fd;
  ::tcgetattr(terminal_fd, &saved_modes);
  reset_length = std::min(bytes.size(), sizeof reset_bytes);
  std::memcpy(reset_bytes, bytes.data(), reset_length);
  armed = 1;
  struct sigaction action {};
  action.sa_handler = restore_and_reraise;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int s : kSignals) {
    // A signal ignored when the program started (nohup) stays ignored.
    struct sigaction previous {};
    ::sigaction(s, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) ::sigaction(s, &action, nullptr);
  }
}

void forget_terminal_restore() { armed = 0; }

}  // namespace veltrano
