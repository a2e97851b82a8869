#include "term/terminal_restore.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "term/terminal_write.h"

namespace veltrano {

namespace {

// Static because a signal handler can reach nothing else.
TerminalModes modes;
SetModes set_modes = ::tcsetattr;  // the stand-in a test counts with
int output_fd = -1;
char reset_bytes[1024];  // leave the alternate screen, show the cursor, ...
size_t reset_length = 0;
char enter_bytes[1024];  // ... and take it again after a stop
size_t enter_length = 0;
volatile sig_atomic_t armed = 0;  // set while the program runs in the terminal
volatile sig_atomic_t taken = 0;  // the terminal is in the program's modes now
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t taken_again = 0;    // by the stop handler, on its way back
volatile sig_atomic_t waiting = 0;        // the program is between updates, waiting for input
volatile sig_atomic_t deferred_stop = 0;  // a stop that came during an update
volatile sig_atomic_t deferred_continue = 0;
volatile sig_atomic_t woken = 0;          // the keyboard made non-blocking to cut a wait short
int woken_flags = 0;                      // its file status flags before that
sigset_t handled;                         // every signal with a handler here: held while one runs
sigset_t job_control;                     // the stops, SIGCONT and SIGWINCH
sigset_t program_mask;                    // as the program found it
alignas(16) char crash_stack[64 * 1024];  // the handlers' own, for a stack overflow

// Signals whose default action ends the process (real-time ones are added).
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
};
// Signals whose default action stops the process, SIGSTOP aside: SIGTTIN and
// SIGTTOU from outside are stops as much as the user's SIGTSTP.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

template <typename F>
void for_each_ending_signal(F f) {
  for (const int s : kEndingSignals) f(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
}

// Another process group (the shell, after a stop) has the terminal: its modes
// and screen are not the program's to touch. A terminal that is no one's
// controlling terminal is the program's.
bool in_background() {
  const pid_t group = ::tcgetpgrp(modes.fd);
  return group > 0 && group != ::getpgrp();
}

// A signal that will end the program as soon as the handler returns: pending,
// neither ignored nor blocked by the mask the program was started with.
bool ending_signal_pending() {
  sigset_t pending;
  ::sigpending(&pending);
  bool any = false;
  for_each_ending_signal([&](int s) {
    struct sigaction action {};
    ::sigaction(s, nullptr, &action);
    any = any || (sigismember(&pending, s) == 1 && sigismember(&program_mask, s) == 0 &&
                  action.sa_handler != SIG_IGN);
  });
  return any;
}

bool continue_pending() {
  sigset_t pending;
  ::sigpending(&pending);
  return sigismember(&pending, SIGCONT) == 1;
}

// A wait is cut short by making the keyboard non-blocking: a read already
// waiting returns at once, and so does one about to start, so a signal cannot
// slip in between the last look at the events and the read. The flag is
// shared with the shell, so it is set only for that moment.
void wake() {
  if (!waiting || woken) return;
  const int flags = ::fcntl(modes.fd, F_GETFL);
  if (flags < 0 || (flags & O_NONBLOCK) != 0) return;
  woken_flags = flags;
  woken = 1;
  ::fcntl(modes.fd, F_SETFL, flags | O_NONBLOCK);
}

void unwake() {
  if (!woken) return;
  ::fcntl(modes.fd, F_SETFL, woken_flags);
  woken = 0;
}

void give_back(int wait_ms) {
  unwake();
  if (!taken) return;
  taken = 0;
  if (in_background()) return;
  write_within(output_fd, std::string_view(reset_bytes, reset_length), wait_ms);
  set_modes(modes.fd, TCSANOW, &modes.user);
}

void take() {
  if (in_background()) return;
  set_modes(modes.fd, TCSANOW, &modes.program);
  write_within(output_fd, std::string_view(enter_bytes, enter_length), 0);
  taken = 1;
}

// Stopped as the signal's default does (unless the process group is orphaned,
// where the stop is dropped and this goes straight on). True when a continue
// came (it waits for the handler to end).
bool stop_as(int signal_number) {
  struct sigaction standard {};
  struct sigaction ours {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &standard, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::raise(signal_number);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &just_this, &before);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(signal_number, &ours, nullptr);
  return continue_pending();
}

// Continued: the terminal taken again, unless the program is about to end
// anyway (kill %1 sends SIGTERM, then SIGCONT) or was continued in the
// background, where it stops again, as a program reading the terminal from
// there would, until it is brought to the foreground.
void continue_in_terminal() {
  if (!armed) return;
  while (!ending_signal_pending()) {
    if (!in_background()) {
      take();
      resumed = 1;
      wake();
      return;
    }
    if (!stop_as(SIGTTIN)) return;  // dropped: the terminal stays the shell's
  }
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

// A stop during a screen update waits for its end, so the terminal is never
// given back in the middle of one. In the background the screen is not the
// program's anyway, and the stop must be taken now: a read or write there
// brings SIGTTIN or SIGTTOU again each time it is tried.
void stop(int signal_number) {
  const int saved_errno = errno;
  if (!waiting && !in_background()) {
    deferred_stop = signal_number;
    errno = saved_errno;
    return;
  }
  give_back(0);
  stop_as(signal_number);
  continue_in_terminal();
  // The SIGCONT that continued the program waits for this handler to end, and
  // need not take the terminal again. A dropped stop brings none.
  taken_again = continue_pending();
  errno = saved_errno;
}

// Continued after any stop, SIGSTOP's too: the terminal may have been the
// shell's meanwhile.
void resume(int) {
  const int saved_errno = errno;
  if (taken_again) {
    taken_again = 0;
  } else if (!waiting) {
    deferred_continue = 1;
  } else {
    continue_in_terminal();
    taken_again = continue_pending();
  }
  errno = saved_errno;
}

void note_resize(int) {
  resized = 1;
  wake();
}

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

}  // namespace

void prepare_terminal_restore(const TerminalModes& terminal_modes, int fd, std::string_view reset,
                              std::string_view enter, SetModes set) {
  modes = terminal_modes;
  set_modes = set;
  output_fd = fd;
  reset_length = std::min(reset.size(), sizeof reset_bytes);
  std::memcpy(reset_bytes, reset.data(), reset_length);
  enter_length = std::min(enter.size(), sizeof enter_bytes);
  std::memcpy(enter_bytes, enter.data(), enter_length);
  resized = 0;
  resumed = 0;
  taken = 1;  // the caller sets the program's modes (see take_terminal)
  armed = 1;

  stack_t stack{};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  ::sigaltstack(&stack, nullptr);

  sigemptyset(&job_control);
  for (const int s : kStopSignals) sigaddset(&job_control, s);
  for (const int s : {SIGCONT, SIGWINCH}) sigaddset(&job_control, s);
  handled = job_control;
  for_each_ending_signal([](int s) { sigaddset(&handled, s); });
  // Taken whatever mask the program was started with.
  ::sigprocmask(SIG_UNBLOCK, &job_control, &program_mask);
  waiting = 0;
  deferred_stop = 0;
  deferred_continue = 0;
  woken = 0;

  // A signal ignored when the program started (nohup) stays ignored.
  for_each_ending_signal([](int s) {
    if (!ignored(s)) install(s, restore_and_reraise, SA_RESETHAND | SA_ONSTACK);
  });
  for (const int s : kStopSignals)
    if (!ignored(s)) install(s, stop, SA_RESTART);
  install(SIGCONT, resume, SA_RESTART);
  install(SIGWINCH, note_resize, SA_RESTART);
}

TypedAhead take_terminal() {
  // Started in the background: stopped until brought to the foreground, as
  // setting the terminal's modes from there would stop it; where SIGTTOU is
  // ignored, as the first read from there would (SIGTTIN), before anything
  // is drawn on a screen that is not the program's.
  if (in_background()) {
    const int stop_signal = ignored(SIGTTOU) ? SIGTTIN : SIGTTOU;
    if (!ignored(stop_signal) && stop_as(stop_signal)) taken_again = 1;
  }
  taken = 0;
  // A signal now waits until the program's modes are set: its handler would
  // leave the modes between.
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &handled, &before);
  // What is waiting came through the user's modes. Those that change keys on
  // their way in are stopped first, so that whatever comes while the bytes
  // are counted comes as typed; the program's modes (TCSANOW) then keep them.
  size_t typed_ahead = 0;
  if (!in_background() && TypedAhead::translates(modes.user)) {
    const termios counting = TypedAhead::stops_translating(modes.user);
    int waiting = 0;
    if (set_modes(modes.fd, TCSANOW, &counting) == 0 && ::ioctl(modes.fd, FIONREAD, &waiting) == 0)
      typed_ahead = static_cast<size_t>(std::max(waiting, 0));
  }
  take();
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return TypedAhead(modes.user, typed_ahead);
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

void begin_waiting() {
  waiting = 1;
  // What came during the update is taken now, by its own handler.
  if (const int s = deferred_stop; s != 0) {
    deferred_stop = 0;
    deferred_continue = 0;  // the stop's own continue takes the terminal again
    ::raise(s);
  } else if (deferred_continue) {
    deferred_continue = 0;
    ::raise(SIGCONT);
  }
}

void end_waiting() {
  waiting = 0;
  unwake();
}

bool terminal_events_pending() { return resized || resumed; }

int poll_keyboard(pollfd& keyboard, const timespec* timeout) {
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &job_control, &before);
  int ready = -1;
  if (terminal_events_pending()) {
    errno = EINTR;
  } else {
    sigset_t open = before;
    for (int s = 1; s < NSIG; ++s)
      if (sigismember(&job_control, s) == 1) sigdelset(&open, s);
    ready = ::ppoll(&keyboard, 1, timeout, &open);
  }
  const int saved_errno = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved_errno;
  return ready;
}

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
