#include "term/terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace veltrano {
namespace {

// The entry of `term`, read with no terminal and no size in the environment,
// so that its own lines and columns are kept.
TerminfoResult read_entry(const char* term, std::span<const FillIn> fill_ins = {}) {
  ::setenv("TERM", term, 1);
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  const int no_terminal = ::open("/dev/null", O_WRONLY);
  std::string why;
  const TerminfoResult read = read_terminfo(no_terminal, fill_ins, why);
  ::close(no_terminal);
  EXPECT_EQ(why, "");
  return read;
}

// The entry is read, and its strings filled in, by another process: none of
// it needs the library in this one.
TEST(Terminfo, TheEntryIsReadElsewhereAndKeptHere) {
  close_terminfo();
  constexpr FillIn kFillIns[] = {{"cup", 25, 80}, {"hpa", 80}};
  ASSERT_EQ(read_entry("xterm-256color", kFillIns), TerminfoResult::kRead);
  EXPECT_EQ(terminfo_string("cup"), "\x1b[%i%p1%d;%p2%dH");  // the first of the list
  EXPECT_EQ(terminfo_string("hpa"), "\x1b[%i%p1%dG");
  EXPECT_EQ(terminfo_string("kf11"), "\x1b[23~");
  EXPECT_EQ(terminfo_string("kf12"), "\x1b[24~");  // the last
  EXPECT_EQ(terminfo_string("smcup"), "\x1b[?1049h\x1b[22;0;0t");
  EXPECT_EQ(terminfo_number("colors"), 256);
  EXPECT_EQ(terminfo_number("lines"), 24);
  EXPECT_EQ(terminfo_number("cols"), 80);
  EXPECT_TRUE(terminfo_flag("am"));
  EXPECT_TRUE(terminfo_flag("xenl"));
  EXPECT_TRUE(terminfo_flag("bce"));

  const FilledIn cup(terminfo_string("cup"), 25, 80);
  EXPECT_EQ(cup(0, 0), "\x1b[1;1H");
  EXPECT_EQ(cup(4, 9), "\x1b[5;10H");  // rows and columns not swapped
  EXPECT_EQ(cup(24, 79), "\x1b[25;80H");
  const FilledIn hpa(terminfo_string("hpa"), 80);
  EXPECT_EQ(hpa(79), "\x1b[80G");
  EXPECT_THROW(FilledIn(terminfo_string("cup"), 25, 80), std::logic_error) << "taken once";
  EXPECT_THROW(FilledIn(terminfo_string("hpa"), 81), std::logic_error) << "another range";
  EXPECT_THROW(FilledIn(terminfo_string("vpa"), 25), std::logic_error) << "not filled in";
  ASSERT_EQ(load_terminfo(), "");
}

TEST(Terminfo, AnEntryWithoutAStringGivesItEmpty) {
  constexpr FillIn kFillIns[] = {{"cup", 25, 80}};
  ASSERT_EQ(read_entry("dumb", kFillIns), TerminfoResult::kRead);
  EXPECT_EQ(terminfo_string("cup"), "");
  EXPECT_TRUE(FilledIn(terminfo_string("cup"), 25, 80).empty());
  EXPECT_EQ(terminfo_string("cr"), "\r");
  EXPECT_EQ(terminfo_number("colors"), -1);
  EXPECT_FALSE(terminfo_flag("xenl"));
  EXPECT_EQ(read_entry("no-such-terminal-here"), TerminfoResult::kNoEntry);
}

// A reader that fails on its way (here a range of more strings than a vector
// holds) ends without a reply: nothing is kept of an entry then, not even the
// one read before.
TEST(Terminfo, AReaderEndedWithoutAReplyLeavesNoEntry) {
  ASSERT_EQ(read_entry("xterm-256color"), TerminfoResult::kRead);
  constexpr FillIn kCannotBeMade[] = {{"cup", -1}};
  const int no_terminal = ::open("/dev/null", O_WRONLY);
  std::string why;
  EXPECT_EQ(read_terminfo(no_terminal, kCannotBeMade, why), TerminfoResult::kNoLibrary);
  ::close(no_terminal);
  EXPECT_EQ(why, "its reader ended without an answer");
  EXPECT_EQ(terminfo_string("cup"), "");
  EXPECT_EQ(terminfo_number("colors"), 0);
}

// An entry that is a FIFO no one writes keeps its reader waiting in open():
// given up when the time given runs out, the reader killed and reaped (this
// process has no child left), nothing kept of an entry.
TEST(Terminfo, AReaderThatNeverAnswersIsGivenUp) {
  ASSERT_EQ(read_entry("xterm-256color"), TerminfoResult::kRead);
  char dir_template[] = "/tmp/veltrano-fifo-XXXXXX";
  const std::string dir = ::mkdtemp(dir_template);
  std::filesystem::create_directory(dir + "/x");
  ASSERT_EQ(::mkfifo((dir + "/x/xterm-fifo").c_str(), 0600), 0);
  ::setenv("TERMINFO", dir.c_str(), 1);
  ::setenv("TERM", "xterm-fifo", 1);
  const int no_terminal = ::open("/dev/null", O_WRONLY);
  std::string why;
  EXPECT_EQ(read_terminfo(no_terminal, {}, why, std::chrono::milliseconds(50)),
            TerminfoResult::kTooSlow);
  ::close(no_terminal);
  ::unsetenv("TERMINFO");
  EXPECT_EQ(why, "");
  EXPECT_TRUE(::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) << "a child is left";
  EXPECT_EQ(terminfo_string("cup"), "");
  std::filesystem::remove_all(dir);
}

// The pid of a child of `parent`, once there is one (ten seconds at most), else 0.
pid_t child_of(pid_t parent) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // Processes come and go while /proc is read: each step's error a value.
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error)) {
      const std::filesystem::directory_entry& process = *it;
      const std::string name = process.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      // Read with read(2): a process gone meanwhile fails the read (ESRCH), which
      // a stream's buffer would throw.
      std::string all(1024, '\0');
      const int fd = ::open((process.path() / "stat").c_str(), O_RDONLY);
      const ssize_t n = fd < 0 ? -1 : ::read(fd, all.data(), all.size());
      if (fd >= 0) ::close(fd);
      all.resize(n > 0 ? static_cast<size_t>(n) : 0);
      const size_t after_name = all.rfind(") ");
      if (after_name == std::string::npos) continue;
      std::istringstream fields(all.substr(after_name + 2));
      char state = 0;
      pid_t ppid = 0;
      if (fields >> state >> ppid && ppid == parent) return static_cast<pid_t>(std::stol(name));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

// A program killed outright (SIGKILL, which it cannot catch) while its reader
// waits on a FIFO entry takes the reader along: the reader ends. Watched
// from a process that adopts what its children leave behind.
TEST(Terminfo, AReaderDoesNotOutliveAProgramKilledOutright) {
  char dir_template[] = "/tmp/veltrano-fifo-XXXXXX";
  const std::string dir = ::mkdtemp(dir_template);
  std::filesystem::create_directory(dir + "/x");
  ASSERT_EQ(::mkfifo((dir + "/x/xterm-fifo").c_str(), 0600), 0);
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    // Nothing may leave this process for the test's own code: 5 for anything thrown.
    try {
      ::prctl(PR_SET_CHILD_SUBREAPER, 1);
      const pid_t program = ::fork();
      if (program == 0) {
        ::setenv("TERMINFO", dir.c_str(), 1);
        ::setenv("TERM", "xterm-fifo", 1);
        std::string why;
        read_terminfo(STDERR_FILENO, {}, why, std::chrono::minutes(1));
        ::_exit(0);
      }
      const pid_t reader = child_of(program);
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
      if (reader == 0) ::_exit(3);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(reader, nullptr, WNOHANG) == reader) ::_exit(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ::kill(reader, SIGKILL);
      ::waitpid(reader, nullptr, 0);
      ::_exit(4);
    } catch (...) {
      ::_exit(5);
    }
  }
  int status = 0;
  ::waitpid(watcher, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "3: no reader seen; 4: the reader outlived the program; 5: the watcher failed";
  std::filesystem::remove_all(dir);
}

// The reader's time counts while the program waits for it, not while the
// program is stopped: stopped alone (SIGSTOP from outside) or with its reader
// (Ctrl-Z stops the whole job) for longer than the reader may take, then
// continued, the program still takes the entry its reader then reads. The
// reader waits on a FIFO entry until the real entry is written into it.
TEST(Terminfo, AStopOfTheProgramDoesNotSpendTheReadersTime) {
  const std::string entry = [] {
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
      std::ifstream file(std::string(dir) + "/x/xterm-256color", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (!bytes.empty()) return bytes;
    }
    return std::string();
  }();
  ASSERT_FALSE(entry.empty()) << "no compiled xterm-256color";
  for (const bool reader_stopped_too : {false, true}) {
    char dir_template[] = "/tmp/veltrano-fifo-XXXXXX";
    const std::string dir = ::mkdtemp(dir_template);
    std::filesystem::create_directory(dir + "/x");
    const std::string fifo = dir + "/x/xterm-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t program = ::fork();
    if (program == 0) {
      ::setpgid(0, 0);
      ::setenv("TERMINFO", dir.c_str(), 1);
      ::setenv("TERM", "xterm-fifo", 1);
      std::string why;
      const TerminfoResult read =
          read_terminfo(STDERR_FILENO, {}, why, std::chrono::milliseconds(1000));
      ::_exit(read == TerminfoResult::kRead && terminfo_number("colors") == 256 ? 0 : 3);
    }
    ::setpgid(program, program);
    ASSERT_GT(child_of(program), 0);
    ::kill(reader_stopped_too ? -program : program, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(reader_stopped_too ? -program : program, SIGCONT);
    std::ofstream(fifo, std::ios::binary) << entry;
    int status = 0;
    ::waitpid(program, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "reader stopped too: " << reader_stopped_too << ", status " << status;
    std::filesystem::remove_all(dir);
  }
}

// A name from one of the tables the list is made of is found as the program
// runs too; one that is not read is refused.
TEST(Terminfo, ANameIsFoundAsTheProgramRunsToo) {
  EXPECT_EQ(TerminfoString(std::string_view("cup")).index, 0u);  // the first of the list
  EXPECT_EQ(TerminfoString(std::string_view("kf12")).index, std::size(kTerminfoStrings) - 1);
  EXPECT_EQ(TerminfoString(std::string_view("smcup")).index, TerminfoString("smcup").index);
  EXPECT_EQ(TerminfoFlag(std::string_view("xenl")).index, TerminfoFlag("xenl").index);
  EXPECT_THROW(TerminfoString(std::string_view("kf13")), std::logic_error);
  EXPECT_THROW(TerminfoString(std::string_view("cu")), std::logic_error);  // a name's beginning
  EXPECT_THROW(TerminfoFlag(std::string_view("cup")), std::logic_error);   // another list's
}

// With no room for the pipe to a reader (a process limit would do the same
// to the child), the entry is read in this process, and the library stays to
// fill strings in as the painter asks for them.
TEST(Terminfo, WithoutAReaderTheEntryIsReadHere) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    // One descriptor free: enough for the entry's file, not for a pipe.
    const int lowest_free = ::open("/dev/null", O_RDONLY);
    ::close(lowest_free);
    for (int fd = lowest_free + 1; fd < 1024; ++fd) ::close(fd);
    const rlimit one_more{static_cast<rlim_t>(lowest_free) + 1,
                          static_cast<rlim_t>(lowest_free) + 1};
    ::setrlimit(RLIMIT_NOFILE, &one_more);
    std::string why;
    if (read_terminfo(STDERR_FILENO, {}, why) != TerminfoResult::kRead) ::_exit(4);
    const FilledIn cup(terminfo_string("cup"), 25, 80);
    ::_exit(cup(4, 9) == "\x1b[5;10H" ? 0 : 5);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "4: not read; 5: not filled in here";
}

TEST(Terminfo, StringsAreFilledInForEachParameterOnlyWhileTheLibraryIsLoaded) {
  ASSERT_EQ(load_terminfo(), "");
  const FilledIn cup("\x1b[%i%p1%d;%p2%dH", 25, 80);
  const FilledIn padded("\x1b[%p1%dC$<5>", 3);
  const FilledIn none("", 10);
  close_terminfo();
  EXPECT_EQ(cup(0, 0), "\x1b[1;1H");
  EXPECT_EQ(cup(4, 9), "\x1b[5;10H");
  EXPECT_EQ(cup(24, 79), "\x1b[25;80H");
  EXPECT_TRUE(cup.made(24, 79));
  EXPECT_FALSE(cup.made(25, 0));
  EXPECT_FALSE(cup.made(0, 80));
  EXPECT_FALSE(cup.made(-1, 0));
  EXPECT_EQ(cup(25, 0), "");
  EXPECT_EQ(padded(2), "\x1b[2C") << "padding is for slow lines: left out";
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.made(0));
  EXPECT_THROW(FilledIn("\x1b[%p1%dG", 80), std::logic_error) << "the library is closed";
  EXPECT_NO_THROW(FilledIn("", 80)) << "nothing to fill in needs no library";
  ASSERT_EQ(load_terminfo(), "");
}

}  // namespace
}  // namespace veltrano
