#include "term/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/system_call_of.h"

namespace veltrano {
namespace {

constexpr char kReset[] = "<reset>";
TerminalModes child_modes;  // the child's, as run_child prepared them

struct Ending {
  int signal_number;           // 0: did not end by a signal (or not in time)
  std::string output;          // what the child sent to its terminal
  bool modes_restored;         // the terminal's modes as they were before the child
  int exit_status = -1;        // when it ended by itself
  bool left_blocking = false;  // the terminal not left non-blocking (the flag is shared)
};

// Runs `body` in a child that owns a pseudo-terminal set raw, with the
// restore prepared; how it ended. `meanwhile` runs with the child's pid before
// anything the child sends is read.
template <typename Body>
Ending run_child(Body body, const std::function<void(pid_t)>& meanwhile = {}) {
  int master = -1;
  int slave = -1;
  winsize size{25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return {};
  termios before{};
  tcgetattr(slave, &before);
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    TerminalModes modes{slave, before, before};
    cfmakeraw(&modes.program);
    child_modes = modes;
    prepare_terminal_restore(modes, STDOUT_FILENO, kReset, "");
    tcsetattr(slave, TCSANOW, &modes.program);
    body();
    _exit(0);
  }
  if (meanwhile) meanwhile(pid);
  Ending ending{0, "", false};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buffer[256];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) ending.output.append(buffer, static_cast<size_t>(n));
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFSIGNALED(status)) ending.signal_number = WTERMSIG(status);
      if (WIFEXITED(status)) ending.exit_status = WEXITSTATUS(status);
      break;
    }
  }
  pollfd p{master, POLLIN, 0};
  while (poll(&p, 1, 0) > 0) {
    char buffer[256];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    ending.output.append(buffer, static_cast<size_t>(n));
  }
  termios after{};
  tcgetattr(slave, &after);
  ending.modes_restored = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
                          after.c_oflag == before.c_oflag;
  ending.left_blocking = (fcntl(slave, F_GETFL) & O_NONBLOCK) == 0;
  if (ending.signal_number == 0 && ending.exit_status < 0)
    kill(pid, SIGKILL), waitpid(pid, &status, 0);
  close(master);
  close(slave);
  return ending;
}

// Waits (10 s at most) until `pid` is inside the system call `call`.
void wait_until_in(pid_t pid, int call) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int now = -1; now != call && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    now = testing::system_call_of(pid);
  }
}

TEST(TerminalRestore, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  const int signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,   SIGUSR2,
                         SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU,   SIGXFSZ,
                         SIGTRAP, SIGSYS,  SIGIO,     SIGPWR,  SIGSTKFLT, SIGABRT,
                         SIGSEGV, SIGILL,  SIGBUS,    SIGFPE,  SIGRTMIN,  SIGRTMAX};
  for (const int s : signals) {
    const Ending ending = run_child([s] { raise(s); });
    EXPECT_EQ(ending.signal_number, s) << "ends as the signal would: " << s;
    EXPECT_EQ(ending.output, kReset) << s;
    EXPECT_TRUE(ending.modes_restored) << s;
  }
}

volatile bool keep_going = true;

// Deep recursion with a frame the optimiser cannot remove.
int overflow(int depth) {
  if (!keep_going) return depth;
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return overflow(depth + 1) + frame[0];
}

TEST(TerminalRestore, AStackOverflowStillGivesTheTerminalBack) {
  const Ending ending = run_child([] { overflow(0); });
  EXPECT_EQ(ending.signal_number, SIGSEGV);
  EXPECT_EQ(ending.output, kReset) << "the handler ran on its own stack";
  EXPECT_TRUE(ending.modes_restored);
}

TEST(TerminalRestore, ASecondSignalCannotCutTheRestoreShort) {
  // Each handler holds back the others while it runs: the second one only
  // arrives once the first has restored everything and ended the program.
  const Ending ending = run_child([] {
    struct sigaction action {};
    sigaction(SIGTERM, nullptr, &action);
    for (const int other : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGTSTP, SIGCONT, SIGWINCH})
      if (!sigismember(&action.sa_mask, other)) _exit(3);
    raise(SIGTERM);
  });
  EXPECT_EQ(ending.signal_number, SIGTERM);
  EXPECT_EQ(ending.output, kReset);
}

TEST(TerminalRestore, AStopTheSystemDropsLeavesTheNextContinueItsWork) {
  // In an orphaned process group a stop is dropped and no continue follows it:
  // a later continue (after SIGSTOP, say) must still take the terminal again.
  const Ending ending = run_child([] {
    setsid();  // alone in a session of its own: an orphaned process group
    const WaitingForInput waiting;
    raise(SIGTSTP);
    if (!take_terminal_events().resumed) _exit(4);
    raise(SIGCONT);
    _exit(take_terminal_events().resumed ? 0 : 5);
  });
  EXPECT_EQ(ending.exit_status, 0) << "4: the dropped stop did not take the terminal again; "
                                      "5: the next continue was swallowed";
}

// A stop or a continue during a screen update waits for the next wait: the
// reset never lands inside an update's bytes.
TEST(TerminalRestore, AStopOrContinueDuringAnUpdateIsTakenAtTheNextWait) {
  for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT}) {
    const Ending ending = run_child([s] {
      setsid();
      raise(s);
      if (terminal_events_pending()) _exit(4);
      if (write(STDOUT_FILENO, "<update>", 8) != 8) _exit(3);
      begin_waiting();
      if (!take_terminal_events().resumed) _exit(5);
      end_waiting();
      _exit(0);
    });
    EXPECT_EQ(ending.exit_status, 0) << "4: taken during the update; 5: not at the wait; " << s;
    EXPECT_EQ(ending.output, s == SIGCONT ? "<update>" : "<update><reset>") << s;
    EXPECT_TRUE(ending.left_blocking) << s;
  }
}

// A resize or a continue while waiting cuts the wait short, even one that comes
// after the last look at the events and before the read starts: the read
// returns at once. The keyboard is blocking again after the wait, and a resize
// between waits leaves it alone.
TEST(TerminalRestore, AResizeOrContinueCutsTheWaitShort) {
  for (const int s : {SIGWINCH, SIGCONT}) {
    const Ending ending = run_child([s] {
      setsid();
      raise(SIGWINCH);
      if ((fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK) != 0) _exit(4);
      take_terminal_events();
      begin_waiting();
      if (terminal_events_pending()) _exit(5);
      raise(s);
      char c;
      if (read(STDIN_FILENO, &c, 1) != -1 || errno != EAGAIN) _exit(6);
      end_waiting();
      if ((fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK) != 0) _exit(7);
      _exit(terminal_events_pending() ? 0 : 8);
    });
    EXPECT_EQ(ending.exit_status, 0)
        << "4: made non-blocking outside a wait; 5: an event without a "
           "signal; 6: the read waited (or took a byte); 7: left "
           "non-blocking; 8: no event; "
        << s;
    EXPECT_TRUE(ending.left_blocking) << s;
  }
}

// A resize while the read waits (restarted after the handler) ends it too.
TEST(TerminalRestore, AResizeDuringTheReadEndsIt) {
  const auto read_while_waiting = [] {
    begin_waiting();
    char c;
    const bool cut_short = read(STDIN_FILENO, &c, 1) == -1 && errno == EAGAIN;
    end_waiting();
    _exit(cut_short && terminal_events_pending() ? 0 : 4);
  };
  const auto resize_once_it_reads = [](pid_t pid) {
    wait_until_in(pid, SYS_read);
    kill(pid, SIGWINCH);
  };
  const Ending ending = run_child(read_while_waiting, resize_once_it_reads);
  EXPECT_EQ(ending.exit_status, 0);
  EXPECT_TRUE(ending.left_blocking);
}

// A timed wait polls with the stops, SIGCONT and SIGWINCH held back until the
// poll starts: one that came before it (here held pending) ends it at once.
TEST(TerminalRestore, AResizeJustBeforeAPollEndsIt) {
  const Ending ending = run_child([] {
    sigset_t winch;
    sigemptyset(&winch);
    sigaddset(&winch, SIGWINCH);
    sigprocmask(SIG_BLOCK, &winch, nullptr);
    raise(SIGWINCH);
    begin_waiting();
    pollfd keyboard{STDIN_FILENO, POLLIN, 0};
    const timespec long_wait{10, 0};
    const int ready = poll_keyboard(keyboard, &long_wait);
    const bool cut_short = ready == -1 && errno == EINTR && terminal_events_pending();
    end_waiting();
    _exit(cut_short ? 0 : 4);
  });
  EXPECT_EQ(ending.exit_status, 0);
}

// Ended while a wait was cut short: the terminal is given back blocking, as
// the shell needs it.
TEST(TerminalRestore, EndedWhileWokenTheKeyboardIsLeftBlocking) {
  const Ending ending = run_child([] {
    begin_waiting();
    raise(SIGWINCH);
    raise(SIGTERM);
  });
  EXPECT_EQ(ending.signal_number, SIGTERM);
  EXPECT_EQ(ending.output, kReset);
  EXPECT_TRUE(ending.left_blocking);
}

TEST(TerminalRestore, ASignalIgnoredAtStartStaysIgnored) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGUSR1, SIG_IGN);  // as nohup leaves SIGHUP
    termios modes{};
    tcgetattr(slave, &modes);
    prepare_terminal_restore({slave, modes, modes}, slave, kReset, "");
    raise(SIGUSR1);
    _exit(7);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
  close(master);
  close(slave);
}

// The normal way out waits for a terminal that does not take its bytes; a
// signal meanwhile must wait until the terminal is back, then end the program.
TEST(TerminalRestore, ASignalDuringTheNormalRestoreWaitsForItsEnd) {
  const auto fill_then_restore = [] {
    // A terminal no one reads: full, so the restore has to wait.
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    while (write(STDOUT_FILENO, "filler..", 8) > 0) {
    }
    fcntl(STDOUT_FILENO, F_SETFL, flags);
    restore_terminal(10'000);
  };
  const auto signal_while_it_waits = [](pid_t pid) {
    wait_until_in(pid, SYS_poll);
    kill(pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  const Ending ending = run_child(fill_then_restore, signal_while_it_waits);
  EXPECT_EQ(ending.signal_number, SIGTERM);
  EXPECT_TRUE(ending.modes_restored);
  const std::string reset = kReset;
  EXPECT_TRUE(ending.output.size() >= reset.size() &&
              ending.output.compare(ending.output.size() - reset.size(), reset.size(), reset) == 0)
      << "the reset sent whole, last";
}

// In the child: `text` among what it sends to its terminal.
void say(std::string_view text) {
  if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(9);
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

// Every change of the terminal's modes named in what the child sends, as it
// is made: {user} the user's, {raw} the program's, {counting} the user's with
// Enter no longer made a line feed.
int named_modes(int fd, int when, const termios* modes) {
  if (same_modes(*modes, child_modes.user))
    say("{user}");
  else if (same_modes(*modes, child_modes.program))
    say("{raw}");
  else if (same_modes(*modes, TypedAhead::stops_translating(child_modes.user)))
    say("{counting}");
  else
    say("{other}");
  return tcsetattr(fd, when, modes);
}

// The restore prepared again with the modes named and the screen's own setup
// shown as <enter>.
void prepare_counted(const TerminalModes& modes = child_modes) {
  child_modes = modes;
  prepare_terminal_restore(modes, STDOUT_FILENO, kReset, "<enter>", named_modes);
}

// The events the next wait takes: each <resumed> a full redraw.
void say_events() {
  const TerminalEvents events = take_terminal_events();
  if (events.resumed) say("<resumed>");
  if (events.resized) say("<resized>");
}

// As a job control shell: each of the child's `stops` continued at once.
std::function<void(pid_t)> continue_each_stop(int stops) {
  return [stops](pid_t pid) {
    for (int i = 0; i < stops; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return;
      kill(pid, SIGCONT);
    }
  };
}

// Each stop gives the terminal back once and each continue takes it again
// once, with one redraw: the modes set and the session's strings written,
// counted in the order they come. The child is a job of its own, which a stop
// really stops.
TEST(TerminalRestore, EachStopAndContinueChangesTheTerminalOnce) {
  const struct {
    const char* name;
    void (*body)();
    int stops;
    const char* sent;
  } cases[] = {
      {"a stop while waiting, then the continue",
       [] {
         begin_waiting();
         raise(SIGTSTP);
         say_events();
       },
       1, "<reset>{user}{raw}<enter><resumed>"},
      {"two stops",
       [] {
         begin_waiting();
         raise(SIGTSTP);
         say_events();
         raise(SIGTSTP);
         say_events();
       },
       2, "<reset>{user}{raw}<enter><resumed><reset>{user}{raw}<enter><resumed>"},
      {"a stop during an update, taken at the wait",
       [] {
         raise(SIGTSTP);
         say("<update>");
         begin_waiting();
         say_events();
       },
       1, "<update><reset>{user}{raw}<enter><resumed>"},
      {"a stop and a continue during an update: the stop's own continue takes it",
       [] {
         raise(SIGTSTP);
         raise(SIGCONT);
         say("<update>");
         begin_waiting();
         say_events();
         end_waiting();
         begin_waiting();
       },
       1, "<update><reset>{user}{raw}<enter><resumed>"},
      // Perhaps after a SIGSTOP, which no handler sees: the terminal may have
      // been the shell's meanwhile.
      {"a continue without a stop, while waiting",
       [] {
         begin_waiting();
         raise(SIGCONT);
         say_events();
       },
       0, "{raw}<enter><resumed>"},
      {"a continue while the program runs, taken at the wait",
       [] {
         raise(SIGCONT);
         say("<update>");
         say_events();
         begin_waiting();
         say_events();
       },
       0, "<update>{raw}<enter><resumed>"},
      {"a resize while waiting: the terminal left as it is",
       [] {
         begin_waiting();
         raise(SIGWINCH);
         say_events();
       },
       0, "<resized>"},
  };
  for (const auto& c : cases) {
    const Ending ending = run_child(
        [&c] {
          setpgid(0, 0);
          prepare_counted();
          c.body();
          end_waiting();
          say_events();  // none left: each event redraws once
        },
        continue_each_stop(c.stops));
    EXPECT_EQ(ending.exit_status, 0) << c.name;
    EXPECT_EQ(ending.output, c.sent) << c.name;
  }
}

// Taken at the start, a cooked terminal first stops making Enter a line feed,
// so that the keys waiting are counted as what they are, then gets the
// program's modes: nothing is flushed. Modes that keep Enter need one change.
TEST(TerminalRestore, TakenAtTheStartTheModesChangeAsFewTimesAsCanBe) {
  for (const bool enter_made_line_feed : {true, false}) {
    const Ending ending = run_child([enter_made_line_feed] {
      TerminalModes modes = child_modes;
      if (!enter_made_line_feed) modes.user.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
      tcsetattr(STDIN_FILENO, TCSANOW, &modes.user);
      prepare_counted(modes);
      (void)take_terminal();
      termios now{};
      tcgetattr(STDIN_FILENO, &now);
      if (!same_modes(now, modes.program)) _exit(4);
      restore_terminal(0);
    });
    EXPECT_EQ(ending.exit_status, 0) << enter_made_line_feed;
    EXPECT_EQ(ending.output, enter_made_line_feed ? "{counting}{raw}<enter><reset>{user}"
                                                  : "{raw}<enter><reset>{user}");
  }
}

}  // namespace
}  // namespace veltrano
