// The program in a real terminal (tmux): keys, screens, and the terminal given
// back after every way the program can end.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/tmux_session.h"

namespace veltrano {
namespace {

using testing::TmuxSession;

std::string golden(const char* name) {
  return testing::read_file(std::string(VELTRANO_GOLDEN_DIR) + "/" + name + ".txt");
}

std::string program() { return std::string("'") + VELTRANO_PROGRAM + "'"; }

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
  std::string last;
  EXPECT_TRUE(
      tmux.wait_for_screen([](const std::string& s) { return s == golden("main_english"); }, &last))
      << last;
  tmux.send("3 .75 Enter 2 60 Enter 6");
  EXPECT_TRUE(tmux.wait_for_screen(
      [](const std::string& s) { return s == golden("lap_time_from_speed_and_length"); }, &last))
      << last;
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
  std::string last;
  EXPECT_TRUE(
      tmux.wait_for_screen([](const std::string& s) { return s == golden("editing_keys"); }, &last))
      << last;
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
  std::string last;
  EXPECT_TRUE(tmux.wait_for_screen(
      [](const std::string& s) { return s == golden("lap_time_from_speed_and_length"); }, &last))
      << last;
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

}  // namespace
}  // namespace veltrano
