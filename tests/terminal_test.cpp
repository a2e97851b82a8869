// The program in a real terminal (tmux): keys, screens, and the terminal given
// back after every way the program can end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/pty_session.h"
#include "support/run_program.h"
#include "support/tmux_session.h"

namespace veltrano {
namespace {

using testing::PtySession;
using testing::TmuxSession;

std::string golden(const char* name) {
  return testing::read_file(std::string(VELTRANO_GOLDEN_DIR) + "/" + name + ".txt");
}

std::string program() { return std::string("'") + VELTRANO_PROGRAM + "'"; }

// Waits for the terminal to show the golden screen `name`; a failure shows the
// screen last seen.
void expect_golden(const TmuxSession& tmux, const char* name) {
  const std::string expected = golden(name);
  std::string last;
  EXPECT_TRUE(tmux.wait_for_screen([&](const std::string& s) { return s == expected; }, &last))
      << name << ":\n"
      << last;
}

class Terminal : public ::testing::TestWithParam<const char*> {
 protected:
  const char* term() const { return GetParam(); }
  // Waits for the unit question and answers English.
  static void answer_english(const TmuxSession& tmux) {
    ASSERT_TRUE(tmux.wait_for_text("FOR ENGLISH??"));
    tmux.send("i Enter");
  }
};

TEST_P(Terminal, ScreensMatchTheHeadlessOnes) {
  TmuxSession tmux(program(), 80, 25, term());
  answer_english(tmux);
  expect_golden(tmux, "main_english");
  tmux.send("3 .75 Enter 2 60 Enter 6");
  expect_golden(tmux, "lap_time_from_speed_and_length");
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
  EXPECT_TRUE(tmux.modes_restored());
}

TEST_P(Terminal, EditingKeysInsideAnAnswer) {
  TmuxSession tmux(program(), 80, 25, term());
  answer_english(tmux);
  tmux.send("1");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds?"));
  tmux.send_literal("one two");
  tmux.send("C-Left IC X Home DC End !");
  expect_golden(tmux, "editing_keys");
  tmux.send("Home C-Right Y");
  EXPECT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? ne Ytwo!"));
  tmux.send("C-u 4 5 Enter");
  EXPECT_TRUE(tmux.wait_for_text("LAP TIME =  0:45.0"));
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

TEST_P(Terminal, EscapeQuitsAtOnce) {
  TmuxSession tmux(program(), 80, 25, term());
  answer_english(tmux);
  ASSERT_TRUE(tmux.wait_for_text("(ESC) QUIT"));
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
  EXPECT_TRUE(tmux.modes_restored());
  EXPECT_TRUE(tmux.wait_for_screen(
      [](const std::string& s) { return s.find("QUIT") == std::string::npos; }));
}

TEST_P(Terminal, CtrlCBreaksAnAnswer) {
  TmuxSession tmux(program(), 80, 25, term());
  answer_english(tmux);
  tmux.send("1 1 2 C-c");
  ASSERT_TRUE(tmux.wait_for_text("Press any key to return to system"));
  EXPECT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? 12*Break*"));
  // Keys in the short pause after the message are discarded: press until it ends.
  for (int i = 0; i < 100 && !tmux.has_exited(); ++i) {
    tmux.send("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(tmux.wait_for_exit(), 0);
  EXPECT_TRUE(tmux.modes_restored());
}

TEST_P(Terminal, ResizeKeepsStateAndKeys) {
  TmuxSession tmux(program(), 80, 25, term());
  answer_english(tmux);
  tmux.send("2 6 0 Enter");
  ASSERT_TRUE(tmux.wait_for_text("60.00 mph"));
  tmux.tmux("resize-window -x 70 -y 20");
  EXPECT_TRUE(tmux.wait_for_text("needs a terminal of at least 80x24; this one is 70x20."));
  tmux.send("3 .75 Enter 6");  // typed while too small: kept for later
  tmux.tmux("resize-window -x 80 -y 25");
  expect_golden(tmux, "lap_time_from_speed_and_length");
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

TEST_P(Terminal, TwentyFourRowsShowRows1To24) {
  TmuxSession tmux(program(), 80, 24, term());
  answer_english(tmux);
  const std::string main = golden("main_english");
  const std::string first_24 = main.substr(0, main.rfind('\n', main.size() - 2) + 1);
  std::string last;
  EXPECT_TRUE(tmux.wait_for_screen([&](const std::string& s) { return s == first_24; }, &last))
      << last;
  tmux.send("1 C-t 5");                // row 25 is not shown: nothing else moves
  std::string with_prompt = first_24;  // row 10, empty on the main screen, gets the prompt
  size_t row_10 = 0;
  for (int row = 1; row < 10; ++row) row_10 = with_prompt.find('\n', row_10) + 1;
  with_prompt.insert(row_10, "  LAP TIME IN seconds? 5");
  EXPECT_TRUE(tmux.wait_for_screen([&](const std::string& s) { return s == with_prompt; }, &last))
      << last;
  tmux.send("Enter Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

TEST_P(Terminal, SignalsGiveTheTerminalBack) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV}) {
    TmuxSession tmux(program(), 80, 25, term());
    answer_english(tmux);
    tmux.send("1 4");  // mid-answer, cursor shown and shaped
    ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? 4"));
    testing::shell_output("kill -" + std::to_string(signal_number) + " " + tmux.program_pid());
    EXPECT_EQ(tmux.wait_for_exit(), 128 + signal_number) << signal_number;
    EXPECT_TRUE(tmux.modes_restored()) << signal_number;
  }
}

INSTANTIATE_TEST_SUITE_P(Terms, Terminal, ::testing::Values("tmux-256color", "screen"),
                         [](const auto& info) {
                           return std::string(info.param) == "screen" ? "screen" : "tmux_256color";
                         });

// The terminal goes away under the program (its window closed) while SIGHUP is
// ignored: the read fails, and the program must end at once rather than spin.
TEST(TerminalGone, AFailedReadEndsTheProgram) {
  winsize size{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGHUP, SIG_IGN);
    setenv("TERM", "tmux-256color", 1);
    execl(VELTRANO_PROGRAM, VELTRANO_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output.find("ENGLISH??") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      output.append(buffer, static_cast<size_t>(n));
    }
  }
  ASSERT_NE(output.find("ENGLISH??"), std::string::npos);
  close(master);
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) kill(pid, SIGKILL);
  ASSERT_EQ(done, pid) << "still running after its terminal closed";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(TerminalRefused, UnusableTerminalsAreRefusedWithStatus2) {
  const std::string cases[] = {
      "env -u TERM " + program(), "env TERM=no-such-terminal " + program(),
      "env TERM=dumb " + program(),  // cannot move its cursor
      program() + " > /dev/null",    // standard output is not the terminal
  };
  for (const std::string& command : cases) {
    TmuxSession tmux(command, 80, 25, "tmux-256color");
    EXPECT_TRUE(tmux.wait_for_text("veltrano: ")) << command;
    EXPECT_EQ(tmux.wait_for_exit(), 2) << command;
    EXPECT_TRUE(tmux.modes_restored()) << command;
  }
}

// The terminfo library is loaded only for a terminal: without a usable one
// the command line and headless runs still work, and a terminal is refused.
TEST(TerminalRefused, WithoutTheTerminfoLibraryOnlyTheTerminalIsRefused) {
  char dir_template[] = "/tmp/veltrano-tinfo-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  std::ofstream(dir + "/libtinfo.so.6") << "not a library\n";
  const std::string environment = "LC_ALL=C.UTF-8 LD_LIBRARY_PATH='" + dir + "'";
  const testing::ProgramRun version =
      testing::run_program(VELTRANO_PROGRAM, "", environment, "", "--version");
  EXPECT_EQ(version.status, 0) << version.errors;
  EXPECT_NE(version.output.find("veltrano"), std::string::npos);
  const testing::ProgramRun headless = testing::run_program(VELTRANO_PROGRAM, "i\r", environment);
  EXPECT_EQ(headless.status, 0) << headless.errors;
  EXPECT_NE(headless.output.find("(ESC) QUIT"), std::string::npos) << headless.output;
  {
    TmuxSession tmux("env LD_LIBRARY_PATH='" + dir + "' " + program(), 80, 25, "tmux-256color");
    EXPECT_TRUE(tmux.wait_for_text("veltrano: the terminfo library cannot be loaded: "));
    EXPECT_EQ(tmux.wait_for_exit(), 2);
    EXPECT_TRUE(tmux.modes_restored());
  }
  std::filesystem::remove_all(dir);
}

// Alt chords are keys without a character code: nothing at the menu (Alt-A
// quit once, as ESC and A), the bell in an answer. A typed § is a character.
TEST_P(Terminal, AltChordsAndTypedGlyphs) {
  TmuxSession tmux(program(), 80, 25, term());
  answer_english(tmux);
  ASSERT_TRUE(tmux.wait_for_text("(ESC) QUIT"));
  tmux.send("M-a M-x");
  tmux.send("1");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds?"));
  tmux.send("4 M-x 5 M-Enter");
  tmux.send_literal("\xc2\xa7");
  EXPECT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? 45\xc2\xa7"));
  tmux.send("Enter");
  EXPECT_TRUE(tmux.wait_for_text("Redo from start"));
  const auto bells = [](const std::string& out) {
    return std::count(out.begin(), out.end(), '\a');
  };
  EXPECT_TRUE(tmux.wait_for_output([&](const std::string& out) {
    return out.find("Redo from start") != std::string::npos && bells(out) >= 2;
  }));
  EXPECT_EQ(bells(tmux.output()), 2);  // Alt-X and Alt-Enter in the answer
  tmux.send("Enter Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

// The cursor as the terminal shows it: hidden at the menu, an underline while
// an answer is overwritten, a block in insert mode.
TEST_P(Terminal, CursorShapeAndVisibilityInEachMode) {
  // Where the terminal can set a shape, its own sequence; elsewhere normal and very visible.
  const bool has_shapes = std::string(term()) == "tmux-256color";
  const std::string underline = has_shapes ? "\x1b[4 q" : "\x1b[34h";
  const std::string block = has_shapes ? "\x1b[2 q" : "\x1b[34l";
  const auto last_shape_is = [&](const std::string& shape) {
    return [&, shape](const std::string& out) {
      const size_t u = out.rfind(underline);
      const size_t b = out.rfind(block);
      const size_t last = u == std::string::npos ? b : b == std::string::npos ? u : std::max(u, b);
      return last != std::string::npos && out.compare(last, shape.size(), shape) == 0;
    };
  };
  TmuxSession tmux(program(), 80, 25, term());
  answer_english(tmux);
  ASSERT_TRUE(tmux.wait_for_text("(ESC) QUIT"));
  EXPECT_EQ(tmux.tmux("display -p '#{cursor_flag}'"), "0\n");
  tmux.send("1");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds?"));
  EXPECT_TRUE(tmux.wait_for_output(last_shape_is(underline)));
  EXPECT_EQ(tmux.tmux("display -p '#{cursor_flag}'"), "1\n");
  tmux.send("IC 7");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? 7"));
  EXPECT_TRUE(tmux.wait_for_output(last_shape_is(block)));
  tmux.send("Left 8");  // Left ends insert mode
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? 8"));
  EXPECT_TRUE(tmux.wait_for_output(last_shape_is(underline)));
  tmux.send("Enter");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME =  0:08"));
  EXPECT_EQ(tmux.tmux("display -p '#{cursor_flag}'"), "0\n");
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

TEST(TmuxHarness, FindsTheProgramsPid) {
  TmuxSession tmux(program(), 80, 25, "tmux-256color");
  ASSERT_TRUE(tmux.wait_for_text("FOR ENGLISH??"));
  const std::string pid = tmux.program_pid();
  ASSERT_FALSE(pid.empty());
  EXPECT_EQ(pid.find_first_not_of("0123456789"), std::string::npos) << pid;
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + pid + "/exe"),
            std::filesystem::canonical(VELTRANO_PROGRAM));
  tmux.send("Escape");
}

// Options are answered before the terminal is touched: no screen drawn, modes as they were.
TEST(TerminalOptions, AnsweredWithoutTouchingTheTerminal) {
  const struct {
    std::string arguments;
    std::string shown;
    int status;
  } cases[] = {
      {"--bogus", "veltrano: unknown option '--bogus'", 2},
      {"--help", "Usage: veltrano", 0},
      {"--version", "veltrano " VELTRANO_VERSION, 0},
  };
  for (const auto& c : cases) {
    TmuxSession tmux(program() + " " + c.arguments, 80, 25, "tmux-256color");
    EXPECT_TRUE(tmux.wait_for_text(c.shown)) << c.arguments;
    EXPECT_EQ(tmux.wait_for_exit(), c.status) << c.arguments;
    EXPECT_TRUE(tmux.modes_restored()) << c.arguments;
    EXPECT_EQ(tmux.screen().find("FOR ENGLISH"), std::string::npos) << c.arguments;
  }
}

// Stopped (kill -TSTP, as a job control shell's suspend), the terminal is the
// user's: modes, main screen and cursor shape; resumed, the program takes it
// again and shows its screen, cursor shape included.
TEST(TerminalStopped, GivesTheTerminalBackAndTakesItAgain) {
  PtySession run(VELTRANO_PROGRAM, "xterm-256color", {}, PtySession::kJob);
  run.read_until("ENGLISH??");
  run.send("i\r");
  run.read_until("(ESC) QUIT");
  run.send("1");
  run.read_until("LAP TIME IN seconds?");
  run.send("\x12");  // Ctrl-R: insert mode, a block cursor
  run.read_until("\x1b[2 q");
  kill(run.pid(), SIGTSTP);
  ASSERT_TRUE(run.stopped());
  const std::string stopping = run.read_until("\x1b[?1049l");
  EXPECT_NE(stopping.find("\x1b[0 q"), std::string::npos) << "the user's own cursor shape";
  EXPECT_TRUE(run.modes_as_before());
  kill(run.pid(), SIGCONT);
  const std::string resuming = run.read_until("LAP TIME IN seconds?");
  EXPECT_NE(resuming.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(resuming.find("\x1b[2 q"), std::string::npos) << "the block cursor again";
  EXPECT_FALSE(run.modes_as_before()) << "raw again";
  run.send("\r");
  run.send("\x1b");
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0);
  EXPECT_TRUE(run.modes_as_before());
}

// Stopped, resized, resumed and resized again, the program keeps running; at a
// size too small when it resumes it says so.
TEST(TerminalStopped, ResizedWhileStoppedThenAgainKeepsRunning) {
  PtySession run(VELTRANO_PROGRAM, "xterm-256color", {}, PtySession::kJob);
  run.read_until("ENGLISH??");
  run.send("i\r");
  run.read_until("(ESC) QUIT");
  kill(run.pid(), SIGTSTP);
  ASSERT_TRUE(run.stopped());
  run.resize(20, 70);
  kill(run.pid(), SIGCONT);
  const std::string resumed = run.read_until("this one is 70x20.");
  EXPECT_NE(resumed.find("this one is 70x20."), std::string::npos) << resumed;
  EXPECT_EQ(resumed.find("(ESC) QUIT"), std::string::npos) << "no clipped page";
  run.resize(25, 80);
  EXPECT_NE(run.read_until("(ESC) QUIT").find("(ESC) QUIT"), std::string::npos);
  run.resize(30, 90);
  EXPECT_NE(run.read_until("(ESC) QUIT").find("(ESC) QUIT"), std::string::npos);
  run.send("2");
  EXPECT_NE(run.read_until("AVERAGE SPEED IN mph?").find("mph?"), std::string::npos);
  run.send("\r");
  run.send("\x1b");
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0);
}

// The same under tmux, whose pane cannot stop the program (its process group
// is orphaned, so the stop is dropped): it gives the terminal back and takes
// it again at once, and keeps going through the resizes.
TEST(TerminalStopped, ResizedWhileStoppedAndAfterKeepsRunning) {
  TmuxSession tmux(program(), 80, 25, "tmux-256color");
  ASSERT_TRUE(tmux.wait_for_text("FOR ENGLISH??"));
  tmux.send("i Enter");
  ASSERT_TRUE(tmux.wait_for_text("(ESC) QUIT"));
  const std::string pid = tmux.program_pid();
  testing::shell_output("kill -TSTP " + pid);
  tmux.tmux("resize-window -x 70 -y 20");
  testing::shell_output("kill -CONT " + pid);
  EXPECT_TRUE(tmux.wait_for_text("needs a terminal of at least 80x24; this one is 70x20."));
  tmux.tmux("resize-window -x 80 -y 25");
  expect_golden(tmux, "main_english");
  tmux.tmux("resize-window -x 90 -y 30");
  tmux.tmux("resize-window -x 80 -y 25");
  tmux.send("3 .75 Enter 2 60 Enter 6");
  expect_golden(tmux, "lap_time_from_speed_and_length");
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
  EXPECT_TRUE(tmux.modes_restored());
}

// Without an alternate screen to leave, the program's own screen is cleared at
// the end, the cursor on the top row and visible.
TEST(TerminalWithoutAlternateScreen, EscapeLeavesAClearedScreen) {
  for (const char* term : {"vt100", "linux"}) {
    TmuxSession tmux(program(), 80, 25, term);
    ASSERT_TRUE(tmux.wait_for_text("FOR ENGLISH??")) << term;
    tmux.send("i Enter");
    ASSERT_TRUE(tmux.wait_for_text("(ESC) QUIT")) << term;
    tmux.send("Escape");
    EXPECT_EQ(tmux.wait_for_exit(), 0) << term;
    EXPECT_TRUE(tmux.wait_for_screen([](const std::string& s) {
      return s.find_first_not_of('\n') == std::string::npos;
    })) << term;
    EXPECT_EQ(tmux.tmux("display -p '#{cursor_y} #{cursor_flag}'"), "0 1\n") << term;
  }
}

// A terminal left in non-blocking mode by another program is waited on, not
// taken as gone.
TEST(TerminalNonBlocking, IsWaitedOn) {
  PtySession run(VELTRANO_PROGRAM, "xterm-256color",
                 [] { fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK); });
  EXPECT_NE(run.read_until("ENGLISH??").find("ENGLISH??"), std::string::npos);
  run.send("i\r");
  EXPECT_NE(run.read_until("(ESC) QUIT").find("(ESC) QUIT"), std::string::npos);
  run.send("\x1b");
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0);
}

// A TERM the program cannot use is named in its message as printable text:
// escape sequences in it must not reach the terminal.
TEST(TerminalRefused, TheTermValueIsShownPrintableAndCut) {
  const struct {
    std::string term;
    std::string shown;
  } cases[] = {
      {"x\x1b[2J\x1b]0;title\a", "unknown terminal type 'x\\x1b[2J\\x1b]0;title\\x07'"},
      {"back\\slash", "unknown terminal type 'back\\x5cslash'"},
      {std::string(100, 'a'), "unknown terminal type '" + std::string(40, 'a') + "...'"},
  };
  for (const auto& c : cases) {
    PtySession run(VELTRANO_PROGRAM, c.term.c_str());
    const std::string shown = run.read_until(c.shown);
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 2);
  }
}

// A terminal that stops reading (a stalled connection): the program blocks in
// write(), and SIGTERM, SIGHUP or SIGINT still end it at once, the modes
// given back; the reset bytes that do not fit are given up.
TEST(TerminalStalled, EndingSignalsStillEndTheProgram) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    PtySession run(VELTRANO_PROGRAM, "xterm-256color");
    run.read_until("ENGLISH??");
    run.send("i\r");
    run.read_until("(ESC) QUIT");
    // Far more screens than the terminal holds, each key alone so that each is
    // painted (keys typed ahead paint only the last screen).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 600 && run.blocked_in() != 1; ++i) {
      run.send(i % 2 == 0 ? "h" : " ");
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    while (run.blocked_in() != 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(run.blocked_in(), 1) << "the program should be stuck writing";
    kill(run.pid(), signal_number);
    EXPECT_EQ(run.wait(std::chrono::seconds(1)), 128 + signal_number) << signal_number;
    EXPECT_TRUE(run.modes_as_before()) << signal_number;
  }
}

// SIGTTIN and SIGTTOU sent from outside stop the program as SIGTSTP does: the
// terminal given back first, taken again on the continue; and a second stop
// and continue work as the first.
TEST(TerminalStopped, TtinAndTtouFromOutsideAreStopsToo) {
  for (const int signal_number : {SIGTTIN, SIGTTOU, SIGTSTP}) {
    PtySession run(VELTRANO_PROGRAM, "xterm-256color", {}, PtySession::kJob);
    run.read_until("ENGLISH??");
    run.send("i\r");
    run.read_until("(ESC) QUIT");
    for (int round = 1; round <= 2; ++round) {
      kill(run.pid(), signal_number);
      ASSERT_TRUE(run.stopped()) << signal_number << " round " << round;
      const std::string stopping = run.read_until("\x1b[?1049l");
      EXPECT_NE(stopping.find("\x1b[?1049l"), std::string::npos) << signal_number << " " << round;
      EXPECT_TRUE(run.modes_as_before()) << signal_number << " round " << round;
      kill(run.pid(), SIGCONT);
      const std::string resuming = run.read_until("(ESC) QUIT");
      EXPECT_NE(resuming.find("\x1b[?1049h"), std::string::npos) << signal_number << " " << round;
      EXPECT_FALSE(run.modes_as_before()) << "raw again: " << signal_number << " " << round;
    }
    run.send("\x1b");
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0) << signal_number;
    EXPECT_TRUE(run.modes_as_before()) << signal_number;
  }
}

// kill %1 on the stopped job: SIGTERM, then SIGCONT while the shell keeps the
// terminal. The program ends at once and leaves the terminal as the shell has it.
TEST(TerminalStopped, AnEndingSignalWhileStoppedEndsItOnTheContinue) {
  for (const char* page : {"", "h"}) {
    PtySession run(VELTRANO_PROGRAM, "xterm-256color", {}, PtySession::kJobUnderShell);
    run.read_until("ENGLISH??");
    run.send(std::string("i\r") + page);
    run.read_until(*page ? "Press any key" : "(ESC) QUIT");
    kill(run.pid(), SIGTSTP);
    ASSERT_TRUE(run.stopped());
    run.read_until("\x1b[?1049l");
    run.shell('k');
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 128 + SIGTERM) << page;
    EXPECT_TRUE(run.modes_as_before()) << page;
    EXPECT_EQ(run.read_until("\x1b[?1049h", std::chrono::milliseconds(300)).find("\x1b[?1049h"),
              std::string::npos)
        << "the terminal taken again from the shell";
  }
}

// Continued in the background (bg), the program stops again without touching
// the terminal, and takes it again once it is brought to the foreground (fg).
TEST(TerminalStopped, ContinuedInTheBackgroundItWaitsForTheForeground) {
  PtySession run(VELTRANO_PROGRAM, "xterm-256color", {}, PtySession::kJobUnderShell);
  run.read_until("ENGLISH??");
  run.send("i\r");
  run.read_until("(ESC) QUIT");
  kill(run.pid(), SIGTSTP);
  ASSERT_TRUE(run.stopped());
  run.read_until("\x1b[?1049l");
  run.shell('b');
  ASSERT_TRUE(run.stopped()) << "stopped again in the background";
  EXPECT_TRUE(run.modes_as_before());
  EXPECT_EQ(run.read_until("\x1b[?1049h", std::chrono::milliseconds(300)).find("\x1b[?1049h"),
            std::string::npos);
  run.shell('f');
  EXPECT_NE(run.read_until("(ESC) QUIT").find("(ESC) QUIT"), std::string::npos);
  EXPECT_FALSE(run.modes_as_before()) << "raw again";
  run.send("\x1b");
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0);
  EXPECT_TRUE(run.modes_as_before());
}

// Started in the background, the program stops before it touches the
// terminal, and starts once it is brought to the foreground. With SIGTTOU
// ignored, which setting the modes would not stop, it still waits before it
// draws anything, stopped as its first read would stop it.
TEST(TerminalStopped, StartedInTheBackgroundItWaitsForTheForeground) {
  for (const bool ttou_ignored : {false, true}) {
    PtySession run(
        VELTRANO_PROGRAM, "xterm-256color",
        [ttou_ignored] {
          if (ttou_ignored) signal(SIGTTOU, SIG_IGN);
        },
        PtySession::kJobInBackground);
    ASSERT_TRUE(run.stopped()) << ttou_ignored;
    EXPECT_TRUE(run.modes_as_before()) << ttou_ignored;
    EXPECT_EQ(run.read_until("ENGLISH", std::chrono::milliseconds(300)), "")
        << ttou_ignored << ": drawn on the shell's screen";
    run.shell('f');
    EXPECT_NE(run.read_until("ENGLISH??").find("ENGLISH??"), std::string::npos) << ttou_ignored;
    EXPECT_FALSE(run.modes_as_before()) << ttou_ignored << ": raw once in the foreground";
    run.send("i\r");
    run.read_until("(ESC) QUIT");
    run.send("\x1b");
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0) << ttou_ignored;
    EXPECT_TRUE(run.modes_as_before()) << ttou_ignored;
  }
}

// The refusal of two terminals: its line, status 2, the terminal untouched.
void expect_refused_as_two_terminals(PtySession& run) {
  const std::string shown = run.read_until("different terminals");
  EXPECT_NE(shown.find("veltrano: standard input and standard output are different terminals"),
            std::string::npos)
      << shown;
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 2);
  EXPECT_TRUE(run.modes_as_before());
}

// Standard output on another terminal than the keyboard's: only one of them
// would be made raw, so the program refuses to start.
TEST(TerminalRefused, OutputOnAnotherTerminalIsRefused) {
  int other_master = -1;
  int other_slave = -1;
  ASSERT_EQ(openpty(&other_master, &other_slave, nullptr, nullptr, nullptr), 0);
  PtySession run(VELTRANO_PROGRAM, "xterm-256color", [&] { dup2(other_slave, STDOUT_FILENO); });
  expect_refused_as_two_terminals(run);
  close(other_master);
  close(other_slave);
}

// In a mount namespace of this process's own, a devpts instance of its own
// (as a container mounts one): a pseudo-terminal there numbered `number`, or
// -1 when none can be made (no right to mount, say).
int terminal_of_another_instance(int number) {
  char dir_template[] = "/tmp/veltrano-devpts-XXXXXX";
  // A /tmp of the namespace's own holds the mount point: nothing is left behind.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "/tmp", "tmpfs", 0, nullptr) != 0 || mkdtemp(dir_template) == nullptr ||
      mount("devpts", dir_template, "devpts", 0, "newinstance,ptmxmode=0666") != 0)
    return -1;
  const std::string ptmx = std::string(dir_template) + "/ptmx";
  for (int i = 0; i <= number; ++i) {
    const int master = open(ptmx.c_str(), O_RDWR | O_NOCTTY);  // kept open: the slave lives on
    unsigned int made = 0;
    int unlock = 0;
    if (master < 0 || ioctl(master, TIOCGPTN, &made) != 0) return -1;
    if (static_cast<int>(made) != number) continue;
    if (ioctl(master, TIOCSPTLCK, &unlock) != 0) return -1;
    return ioctl(master, TIOCGPTPEER, O_RDWR | O_NOCTTY);
  }
  return -1;
}

// Standard input on a pseudo-terminal and standard output on the one of the
// same number in another devpts instance: two terminals, though the device
// numbers are one.
TEST(TerminalRefused, OutputOnTheSameNumberOfAnotherInstanceIsRefused) {
  const pid_t probe = fork();
  if (probe == 0) _exit(terminal_of_another_instance(0) >= 0 ? 0 : 1);
  int probed = 0;
  waitpid(probe, &probed, 0);
  if (!WIFEXITED(probed) || WEXITSTATUS(probed) != 0) GTEST_SKIP() << "no devpts instance can be made";
  PtySession run(VELTRANO_PROGRAM, "xterm-256color", [] {
    const std::string name = ttyname(STDIN_FILENO);
    const int other = terminal_of_another_instance(std::stoi(name.substr(name.rfind('/') + 1)));
    if (other < 0) _exit(126);
    dup2(other, STDOUT_FILENO);
  });
  expect_refused_as_two_terminals(run);
}

// /dev/tty has a device number of its own but is the controlling terminal:
// opened on either side (`veltrano < /dev/tty`, `x=$(veltrano > /dev/tty)`)
// or on both, it is the same terminal as the other side, and the program runs.
TEST(TerminalDevTty, IsTheSameTerminalAsTheOneItStandsFor) {
  const struct {
    const char* name;
    bool input;
    bool output;
  } cases[] = {
      {"< /dev/tty", true, false},
      {"> /dev/tty", false, true},
      {"< /dev/tty > /dev/tty", true, true},
  };
  for (const auto& c : cases) {
    PtySession run(VELTRANO_PROGRAM, "xterm-256color", [&] {
      const int tty = open("/dev/tty", O_RDWR);
      if (tty < 0) _exit(126);
      if (c.input) dup2(tty, STDIN_FILENO);
      if (c.output) dup2(tty, STDOUT_FILENO);
      close(tty);
    });
    EXPECT_NE(run.read_until("ENGLISH??").find("ENGLISH??"), std::string::npos) << c.name;
    run.send("i\r");
    EXPECT_NE(run.read_until("(ESC) QUIT").find("(ESC) QUIT"), std::string::npos) << c.name;
    run.send("\x1b");
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 0) << c.name;
    EXPECT_TRUE(run.modes_as_before()) << c.name;
  }
}

// /dev/tty beside another terminal than the one it stands for is still two terminals.
TEST(TerminalDevTty, BesideAnotherTerminalIsRefused) {
  int other_master = -1;
  int other_slave = -1;
  ASSERT_EQ(openpty(&other_master, &other_slave, nullptr, nullptr, nullptr), 0);
  for (const int tty_side : {STDIN_FILENO, STDOUT_FILENO}) {
    PtySession run(VELTRANO_PROGRAM, "xterm-256color", [&] {
      const int tty = open("/dev/tty", O_RDWR);
      if (tty < 0) _exit(126);
      dup2(tty, tty_side);
      dup2(other_slave, tty_side == STDIN_FILENO ? STDOUT_FILENO : STDIN_FILENO);
      dup2(tty, STDERR_FILENO);
      close(tty);
    });
    const std::string shown = run.read_until("different terminals");
    EXPECT_NE(shown.find("veltrano: standard input and standard output are different terminals"),
              std::string::npos)
        << tty_side << ": " << shown;
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 2) << tty_side;
    EXPECT_TRUE(run.modes_as_before()) << tty_side;
  }
  close(other_master);
  close(other_slave);
}

// The system's compiled entry for `term`, or "" when there is none.
std::string system_entry(const std::string& term) {
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::string entry = testing::read_file(std::string(dir) + "/" + term[0] + "/" + term);
    if (!entry.empty()) return entry;
  }
  return "";
}

// The terminfo library's own words about a corrupt entry ("corrupt data found
// in convert_strings") never reach the terminal: the one line shown is the
// program's refusal. Which refusal depends on the library: Debian 12's reads
// what it can, and the entry has no cursor move left; Debian 13's refuses the
// whole entry.
TEST(TerminalRefused, ACorruptEntryGivesOnlyTheProgramsLine) {
  std::string entry = system_entry("xterm-256color");
  ASSERT_GT(entry.size(), 12u) << "no compiled xterm-256color";
  // The header's sizes, then the names, flags and numbers (32-bit in the
  // newer format) before the string offsets, of which cup is the eleventh.
  const auto header = [&entry](int i) {
    return static_cast<size_t>(static_cast<unsigned char>(entry[2 * i]) |
                               static_cast<unsigned char>(entry[2 * i + 1]) << 8);
  };
  size_t cup = 12 + header(1) + header(2);
  cup += cup % 2 + header(3) * (header(0) == 01036 ? 4 : 2) + 2 * 10;
  ASSERT_LT(cup + 1, entry.size());
  entry[cup] = '\x20';  // an offset far outside the strings: the library warns, cup is gone
  entry[cup + 1] = '\x82';
  char dir_template[] = "/tmp/veltrano-terminfo-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  std::filesystem::create_directory(dir + "/x");
  std::ofstream(dir + "/x/xterm-corrupt", std::ios::binary) << entry;
  PtySession run(VELTRANO_PROGRAM, "xterm-corrupt", [&] { setenv("TERMINFO", dir.c_str(), 1); });
  std::string shown = run.read_until("\r\n");
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 2);
  shown += run.read_until("no more", std::chrono::milliseconds(200));
  EXPECT_TRUE(shown == "veltrano: terminal 'xterm-corrupt' cannot move its cursor\r\n" ||
              shown == "veltrano: unknown terminal type 'xterm-corrupt'\r\n")
      << shown;
  std::filesystem::remove_all(dir);
}

// A terminfo reader that never answers, and what has to be left after it.
class StuckReader : public ::testing::Test {
 protected:
  StuckReader() {
    char dir_template[] = "/tmp/veltrano-stuck-XXXXXX";
    dir_ = mkdtemp(dir_template);
    mark_ = dir_ + "/mark";
  }
  ~StuckReader() override { std::filesystem::remove_all(dir_); }

  // The program's environment for the library that loops or stops itself
  // (`how`, "loop" or "stop"), first on the loader's path.
  std::function<void()> stuck_library(const char* how) const {
    return [this, how] {
      setenv("LD_LIBRARY_PATH", VELTRANO_STUCK_TINFO_DIR, 1);
      setenv("VELTRANO_STUCK_TINFO", how, 1);
      setenv("VELTRANO_STUCK_TINFO_MARK", mark_.c_str(), 1);
    };
  }
  // The pid of the process that loaded the stuck library, once it has (ten
  // seconds at most), else 0.
  pid_t reader() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string pid;
    while ((pid = testing::read_file(mark_)).empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pid.empty() ? 0 : static_cast<pid_t>(std::stol(pid));
  }
  // Whether nothing is left of the program's process group (it leads one of
  // its own in a PtySession), the reader included; whatever is left is killed.
  static bool nothing_left(pid_t group) {
    const bool left = kill(-group, 0) == 0 || errno != ESRCH;
    if (left) kill(-group, SIGKILL);
    return !left;
  }

  std::string dir_;
  std::string mark_;
};

// Loaded in a child, a library that loops or stops itself, and an entry that
// is a FIFO no one writes, are given up after two seconds: status 2, one
// line, and the reader killed and reaped, stopped or not. SIGHUP is ignored,
// so that the terminal's hang-up at the end cannot kill a reader left behind.
TEST_F(StuckReader, IsGivenUpWithStatus2AndLeavesNoChild) {
  const std::string fifo_dir = dir_ + "/terminfo";
  std::filesystem::create_directories(fifo_dir + "/x");
  ASSERT_EQ(mkfifo((fifo_dir + "/x/xterm-256color").c_str(), 0600), 0);
  const struct {
    const char* name;
    std::function<void()> setup;
    bool library;
  } cases[] = {
      {"loop", stuck_library("loop"), true},
      {"stop", stuck_library("stop"), true},
      {"fifo", [&] { setenv("TERMINFO", fifo_dir.c_str(), 1); }, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(mark_);
    PtySession run(VELTRANO_PROGRAM, "xterm-256color", [&] {
      signal(SIGHUP, SIG_IGN);
      c.setup();
    });
    const std::string line =
        "veltrano: reading the terminfo entry for 'xterm-256color' took longer than 2 seconds\r\n";
    EXPECT_EQ(run.read_until(line), line) << c.name;
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 2) << c.name;
    if (c.library) {
      const pid_t reader_pid = reader();
      EXPECT_GT(reader_pid, 0) << c.name << ": the library on LD_LIBRARY_PATH was not loaded";
      EXPECT_NE(reader_pid, run.pid()) << c.name << ": loaded in the program, not a child";
    }
    EXPECT_TRUE(nothing_left(run.pid())) << c.name;
  }
}

// An ending signal while the program waits for a stopped reader ends the
// program as that signal does, and the reader with it. Ctrl-C is typed at the
// terminal, still cooked: the reader, in the same group, gets it too.
TEST_F(StuckReader, AnEndingSignalMeanwhileEndsTheProgramAndTheReader) {
  const struct {
    int signal_number;
    bool typed;
  } cases[] = {{SIGINT, true}, {SIGINT, false}, {SIGTERM, false}, {SIGQUIT, false}};
  for (const auto& c : cases) {
    std::filesystem::remove(mark_);
    PtySession run(VELTRANO_PROGRAM, "xterm-256color", [&] {
      signal(SIGHUP, SIG_IGN);
      const rlimit no_core{0, 0};  // SIGQUIT's
      setrlimit(RLIMIT_CORE, &no_core);
      stuck_library("stop")();
    });
    const pid_t reader_pid = reader();
    ASSERT_GT(reader_pid, 0) << c.signal_number;
    if (c.typed)
      run.send("\x03");
    else
      kill(run.pid(), c.signal_number);
    EXPECT_EQ(run.wait(std::chrono::seconds(10)), 128 + c.signal_number) << c.signal_number;
    EXPECT_TRUE(nothing_left(run.pid())) << c.signal_number;
  }
}

// SIGHUP too, the terminal's own hang-up left aside: the reader it leaves
// would be killed by that hang-up, so here the reader must be gone already
// when the program's end is seen.
TEST_F(StuckReader, AHangUpMeanwhileEndsTheProgramAndTheReader) {
  PtySession run(VELTRANO_PROGRAM, "xterm-256color", stuck_library("stop"));
  const pid_t reader_pid = reader();
  ASSERT_GT(reader_pid, 0);
  kill(run.pid(), SIGHUP);
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 128 + SIGHUP);
  EXPECT_TRUE(kill(reader_pid, 0) != 0 && errno == ESRCH) << "the reader is still there";
  nothing_left(run.pid());
}

// A reader whose answer begins with no known reply (a library that is not the
// terminfo library writes to the reply's pipe and ends) is refused with a
// reason, never with the message cut off after its colon.
TEST_F(StuckReader, AnAnswerNotUnderstoodIsSaidSo) {
  PtySession run(VELTRANO_PROGRAM, "xterm-256color", stuck_library("garble"));
  const std::string line =
      "veltrano: the terminfo library cannot be loaded: its reader's answer is not understood\r\n";
  EXPECT_EQ(run.read_until(line), line);
  EXPECT_EQ(run.wait(std::chrono::seconds(10)), 2);
  EXPECT_TRUE(run.modes_as_before());
}

// While the terminal is too small, the message says so in whole words and
// names Ctrl-C, which ends the program from there, however much was typed.
TEST(TerminalTooSmall, SaysSoInWholeWordsAndCtrlCQuits) {
  const struct {
    int width;
    int height;
    std::string shown;
    size_t typed_first;
  } cases[] = {
      {60, 20,
       "Veltrano needs a terminal of at least 80x24; this one is\n"
       "60x20. Enlarge it, or press Ctrl-C to quit.\n",
       0},
      {30, 10,
       "Veltrano needs a terminal of\nat least 80x24; this one is\n"
       "30x10. Enlarge it, or press\nCtrl-C to quit.\n",
       5000},  // more than is held
  };
  for (const auto& c : cases) {
    TmuxSession tmux(program(), c.width, c.height, "tmux-256color");
    std::string last;
    EXPECT_TRUE(tmux.wait_for_screen(
        [&](const std::string& s) { return s.compare(0, c.shown.size(), c.shown) == 0; }, &last))
        << last;
    if (c.typed_first > 0) tmux.send_literal(std::string(c.typed_first, 'x'));
    tmux.send("C-c");
    EXPECT_EQ(tmux.wait_for_exit(), 0) << c.width;
    EXPECT_TRUE(tmux.modes_restored()) << c.width;
  }
}

// English, then 99 typed as the lap time, not yet entered.
void type_99_as_the_lap_time(const TmuxSession& tmux) {
  ASSERT_TRUE(tmux.wait_for_text("FOR ENGLISH??"));
  tmux.send("i Enter 1");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds?"));
  tmux.send("9 9");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? 99"));
}

// Keys typed while the terminal is too small keep their timing: ESC and 4
// typed apart are ESC (clearing the answer) and 4, not an Alt chord.
TEST(TerminalTooSmall, HeldKeysKeepTheirTiming) {
  TmuxSession tmux(program(), 80, 25, "tmux-256color");
  ASSERT_NO_FATAL_FAILURE(type_99_as_the_lap_time(tmux));
  tmux.tmux("resize-window -x 80 -y 23");
  ASSERT_TRUE(tmux.wait_for_text("this one is 80x23."));
  for (const char* key : {"Escape", "4", "5", "Enter"}) {
    tmux.send(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  tmux.tmux("resize-window -x 80 -y 25");
  EXPECT_TRUE(tmux.wait_for_text("LAP TIME =  0:45.0"));
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

// A terminal's escape timeout: ESC and the rest of a sequence written apart are
// two keys; written together, one.
TEST(TerminalTiming, EscapeThenAKeyApartIsTwoKeys) {
  TmuxSession tmux(program(), 80, 25, "tmux-256color");
  ASSERT_NO_FATAL_FAILURE(type_99_as_the_lap_time(tmux));
  tmux.send("Escape");  // ESC alone clears the answer
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.send_literal("[D");  // then [ and D typed later: no Left key
  EXPECT_TRUE(tmux.wait_for_text("LAP TIME IN seconds? [D"));
  tmux.send("C-u 4 5 Left Left 1 Enter");  // Left as one write: one key
  EXPECT_TRUE(tmux.wait_for_text("LAP TIME =  0:15.0"));
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

// What the shell writes after the program is in the terminal's own
// attributes: the reset ends the bright white the program drew in.
TEST(TerminalWithoutAlternateScreen, TheShellsTextAfterwardsIsPlain) {
  for (const char* term : {"linux", "vt100", "tmux-256color"}) {
    TmuxSession tmux("sh -c \"" + program() + "; echo AFTER\"", 80, 25, term);
    ASSERT_TRUE(tmux.wait_for_text("FOR ENGLISH??")) << term;
    tmux.send("i Enter");
    ASSERT_TRUE(tmux.wait_for_text("(ESC) QUIT")) << term;
    tmux.send("Escape");
    EXPECT_EQ(tmux.wait_for_exit(), 0) << term;
    ASSERT_TRUE(tmux.wait_for_text("AFTER")) << term;
    const std::string styled = tmux.tmux("capture-pane -p -e");
    const size_t after = styled.find("AFTER");
    const size_t line = styled.rfind('\n', after);
    EXPECT_EQ(styled.substr(line + 1, after - line - 1), "") << term << ": " << styled;
  }
}

// A bell that no screen change follows still rings before the program waits
// for the next key; a burst of keys that ring rings as often.
TEST(TerminalBell, RingsBeforeTheNextWait) {
  TmuxSession tmux(program(), 80, 25, "tmux-256color");
  ASSERT_TRUE(tmux.wait_for_text("FOR ENGLISH??"));
  tmux.send("i Enter 1");
  ASSERT_TRUE(tmux.wait_for_text("LAP TIME IN seconds?"));
  const auto bells = [](const std::string& out) {
    return std::count(out.begin(), out.end(), '\a');
  };
  tmux.send("Up");
  EXPECT_TRUE(tmux.wait_for_output([&](const std::string& out) { return bells(out) == 1; }));
  tmux.send_literal("\xc3\xc3\xc3\xc3\xc3");  // five broken characters in one write
  EXPECT_TRUE(tmux.wait_for_output([&](const std::string& out) { return bells(out) == 6; }))
      << bells(tmux.output());
  tmux.send("Enter Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
}

// Keys typed before the program takes the terminal, while it is still cooked,
// are the user's keys, read as typed: the kernel made each Enter a line feed
// and holds the lines (the last one unfinished), and no key is dropped. A
// Ctrl-J typed once the program runs still ends no answer.
TEST(TerminalTypedAhead, KeysTypedBeforeTheStartAreReadAsTyped) {
  TmuxSession tmux("sh -c \"tmux wait-for typed; exec " + program() + "\"", 80, 25,
                   "tmux-256color");
  tmux.send("i Enter 3 .75 Enter 2 6 0 Enter 6");
  const std::string pane = tmux.tmux("display -p '#{pane_tty}'");
  const int tty = open(pane.substr(0, pane.find('\n')).c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(tty, 0) << pane;
  // The three whole lines, "i\n3.75\n260\n", held by the kernel: typed ahead.
  int waiting = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ioctl(tty, FIONREAD, &waiting) == 0 && waiting < 11 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  close(tty);
  ASSERT_EQ(waiting, 11);
  tmux.tmux("wait-for -S typed");
  expect_golden(tmux, "lap_time_from_speed_and_length");
  tmux.send("Escape");
  EXPECT_EQ(tmux.wait_for_exit(), 0);
  EXPECT_TRUE(tmux.modes_restored());

  TmuxSession later(program(), 80, 25, "tmux-256color");
  ASSERT_TRUE(later.wait_for_text("FOR ENGLISH??"));
  later.send("i C-j 1");
  EXPECT_TRUE(later.wait_for_text("FOR ENGLISH?? i1"));
  later.send("Enter Escape");
  EXPECT_EQ(later.wait_for_exit(), 0);
}

}  // namespace
}  // namespace veltrano
