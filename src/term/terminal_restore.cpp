#include "term/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace veltrano {

namespace {

// Static because a signal handler can reach nothing else.
TerminalModes modes;
int output_fd = -1;
char reset_bytes[1024];  // leave the alternate screen, show the cursor, ...
size_t reset_length = 0;
char enter_bytes[1024];  // ... and take it again after a stop
size_t enter_length = 0;
volatile sig_atomic_t armed = 0;  // set while the program owns the terminal
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t taken_again = 0;    // by the stop handler, on its way back
sigset_t handled;                         // every signal with a handler here: held while one runs
sigset_t held_back;                       // SIGTSTP, SIGCONT, SIGWINCH
sigset_t wait_mask;                       // the program's mask with those open
sigset_t program_mask;                    // as the program found it
alignas(16) char crash_stack[64 * 1024];  // the handlers' own, for a stack overflow

// Signals whose default action ends the process (real-time ones are added).
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
};

// Writes what goes through at once, or within `wait_ms`; the rest is given up:
// a terminal that does not read must not keep the program from ending.
void send(const char* bytes, size_t length, int wait_ms) {
  const int flags = ::fcntl(output_fd, F_GETFL);
  const bool set = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (set) ::fcntl(output_fd, F_SETFL, flags | O_NONBLOCK);
  for (size_t done = 0; done < length;) {
    const ssize_t n = ::write(output_fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd p{output_fd, POLLOUT, 0};
    if (n < 0 && errno == EAGAIN && wait_ms > 0 && ::poll(&p, 1, wait_ms) > 0) continue;
    break;
  }
  if (set) ::fcntl(output_fd, F_SETFL, flags);
}

void give_back(int wait_ms) {
  send(reset_bytes, reset_length, wait_ms);
  ::tcsetattr(modes.fd, TCSANOW, &modes.user);
}

void take_again() {
  ::tcsetattr(modes.fd, TCSANOW, &modes.program);
  send(enter_bytes, enter_length, 0);
  resumed = 1;
}

void restore_and_reraise(int signal_number) {
  const int saved_errno = errno;
  if (armed) {
    armed = 0;
    give_back(0);
  }
  // The handler was installed to run once: this now ends the program as the
  // signal would have, as soon as the handler returns.
  ::raise(signal_number);
  errno = saved_errno;
}

void install(int signal_number, void (*handler)(int), int flags);

void stop(int) {
  const int saved_errno = errno;
  if (armed) give_back(0);
  // Stopped as the signal's default does (unless the process group is
  // orphaned, where the stop is dropped and this goes straight on).
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &standard, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::raise(SIGTSTP);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &tstp, &before);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  install(SIGTSTP, stop, SA_RESTART);
  if (armed) {
    take_again();
    // The SIGCONT that continued the program waits for this handler to end,
    // and need not take the terminal again. A dropped stop brings none.
    sigset_t pending;
    ::sigpending(&pending);
    taken_again = sigismember(&pending, SIGCONT) == 1;
  }
  errno = saved_errno;
}

// Continued after any stop, SIGSTOP's too: the terminal may have been the
// shell's meanwhile.
void resume(int) {
  const int saved_errno = errno;
  if (taken_again)
    taken_again = 0;
  else if (armed)
    take_again();
  errno = saved_errno;
}

void note_resize(int) { resized = 1; }

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = handled;
  ::sigaction(signal_number, &action, nullptr);
}

bool ignored(int signal_number) {
  struct sigaction previous {};
  ::sigaction(signal_number, nullptr, &previous);
  return previous.sa_handler == SIG_IGN;
}

template <typename F>
void for_each_ending_signal(F f) {
  for (const int s : kEndingSignals) f(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
}

}  // namespace

void prepare_terminal_restore(const TerminalModes& terminal_modes, int fd, std::string_view reset,
                              std::string_view enter) {
  modes = terminal_modes;
  output_fd = fd;
  reset_length = std::min(reset.size(), sizeof reset_bytes);
  std::memcpy(reset_bytes, reset.data(), reset_length);
  enter_length = std::min(enter.size(), sizeof enter_bytes);
  std::memcpy(enter_bytes, enter.data(), enter_length);
  resized = 0;
  resumed = 0;
  armed = 1;

  stack_t stack{};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  ::sigaltstack(&stack, nullptr);

  sigemptyset(&held_back);
  for (const int s : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&held_back, s);
  sigemptyset(&handled);
  for_each_ending_signal([](int s) { sigaddset(&handled, s); });
  for (const int s : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&handled, s);

  ::sigprocmask(SIG_BLOCK, &held_back, &program_mask);
  wait_mask = program_mask;
  for (const int s : {SIGTSTP, SIGCONT, SIGWINCH}) sigdelset(&wait_mask, s);

  // A signal ignored when the program started (nohup) stays ignored.
  for_each_ending_signal([](int s) {
    if (!ignored(s)) install(s, restore_and_reraise, SA_RESETHAND | SA_ONSTACK);
  });
  if (!ignored(SIGTSTP)) install(SIGTSTP, stop, SA_RESTART);
  install(SIGCONT, resume, SA_RESTART);
  install(SIGWINCH, note_resize, SA_RESTART);
}

void restore_terminal(int wait_ms) {
  if (!armed) return;
  // A signal now waits until the terminal is back: its handler, disarmed,
  // would leave the modes raw.
  ::sigprocmask(SIG_BLOCK, &handled, nullptr);
  armed = 0;
  give_back(wait_ms);
  ::sigprocmask(SIG_SETMASK, &program_mask, nullptr);
}

const sigset_t& waiting_mask() { return wait_mask; }

TerminalEvents take_terminal_events() {
  TerminalEvents events;
  if (resized) {
    resized = 0;
    events.resized = true;
  }
  if (resumed) {
    resumed = 0;
    events.resumed = true;
  }
  return events;
}

}  // namespace veltrano
