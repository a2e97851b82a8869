#include "term/terminal.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/printable_text.h"
#include "term/screen_painter.h"
#include "term/terminal_restore.h"
#include "term/terminfo.h"

namespace veltrano {

namespace {

// The loader's message names the file it tried; longer ones are cut.
constexpr size_t kLongestLibraryErrorShown = 200;

// How long the normal way out waits for a terminal that does not take its bytes.
constexpr int kRestoreWaitMs = 1000;

#ifdef TIOCGDEV
// A pseudo-terminal of a devpts instance: each container may mount its own,
// whose terminals are numbered afresh.
bool on_devpts(int fd) {
  struct statfs file_system {};
  return ::fstatfs(fd, &file_system) == 0 && file_system.f_type == DEVPTS_SUPER_MAGIC;
}
#endif

// Whether the terminals on `a` and `b` are one, whatever names they were opened
// by: /dev/tty has a device number of its own but stands for the controlling
// terminal. Linux tells the device behind any terminal (TIOCGDEV), whose
// number is a pseudo-terminal's only within its devpts instance; elsewhere
// /dev/tty is known by its device number and taken for the terminal whose
// session is this process's.
bool same_terminal(int a, int b) {
  struct stat stat_a {};
  struct stat stat_b {};
  if (::fstat(a, &stat_a) != 0 || ::fstat(b, &stat_b) != 0) return true;  // left to the reads
  struct stat dev_tty {};
  const bool has_dev_tty = ::stat("/dev/tty", &dev_tty) == 0;
  const auto is_dev_tty = [&](const struct stat& fd_stat) {
    return has_dev_tty && fd_stat.st_rdev == dev_tty.st_rdev;
  };
  const auto controlling = [&](int fd, const struct stat& fd_stat) {
    return is_dev_tty(fd_stat) || ::tcgetsid(fd) == ::getsid(0);
  };
#ifdef TIOCGDEV
  unsigned int device_a = 0;
  unsigned int device_b = 0;
  if (::ioctl(a, TIOCGDEV, &device_a) == 0 && ::ioctl(b, TIOCGDEV, &device_b) == 0) {
    if (device_a != device_b) return false;
    // /dev/tty is the terminal of no instance: the other must be the controlling one.
    if (is_dev_tty(stat_a) || is_dev_tty(stat_b))
      return controlling(a, stat_a) && controlling(b, stat_b);
    return !on_devpts(a) || !on_devpts(b) || stat_a.st_dev == stat_b.st_dev;
  }
#endif
  if (stat_a.st_rdev == stat_b.st_rdev) return true;
  if (!has_dev_tty) return false;
  return controlling(a, stat_a) && controlling(b, stat_b);
}

// Why this terminal cannot be used, or empty when it can. Touches nothing, but
// leaves the terminfo entry read for the whole run.
std::string unusable_terminal() {
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  // Only one terminal is made raw: the other would show the screen broken.
  if (!same_terminal(STDIN_FILENO, STDOUT_FILENO))
    return "standard input and standard output are different terminals";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  std::string failure;
  switch (read_terminfo(STDOUT_FILENO, ScreenPainter::fill_ins(), failure)) {
    case TerminfoResult::kNoLibrary:
      return "the terminfo library cannot be loaded: " +
             printable_text(failure, kLongestLibraryErrorShown);
    case TerminfoResult::kNoEntry:
      return "unknown terminal type '" + printable_text(term, kLongestOutsideTextShown) + "'";
    case TerminfoResult::kTooSlow:
      return "reading the terminfo entry for '" + printable_text(term, kLongestOutsideTextShown) +
             "' took longer than " + std::to_string(kTerminfoReadLimit.count() / 1000) + " seconds";
    case TerminfoResult::kRead:
      break;
  }
  if (terminfo_string("cup").empty())
    return "terminal '" + printable_text(term, kLongestOutsideTextShown) +
           "' cannot move its cursor";
  return {};
}

// What undoes the program's screen setup: the user's colours, cursor and
// screen. Without an alternate screen the program's screen is cleared instead.
std::string reset_bytes() {
  std::string bytes = terminfo_string("sgr0") + terminfo_string("op");
  // DECSCUSR 0 is the user's own cursor shape; Se often names a fixed one instead.
  if (const std::string ss = terminfo_string("Ss"); !ss.empty())
    bytes += ss.find(" q") != std::string::npos ? "\x1b[0 q" : terminfo_string("Se");
  bytes += terminfo_string("cnorm");
  const std::string rmcup = terminfo_string("rmcup");
  bytes += rmcup.empty() ? terminfo_string("clear") : rmcup;
  return bytes;
}

}  // namespace

TerminalSession::TerminalSession() {
  problem_ = unusable_terminal();
  if (!problem_.empty()) {
    problem_status_ = 2;
    return;
  }
  TerminalModes modes{STDIN_FILENO, {}, {}};
  if (::tcgetattr(modes.fd, &modes.user) != 0) {
    problem_ = std::string("the terminal's modes cannot be read: ") + std::strerror(errno);
    problem_status_ = 1;
    return;
  }
  // Ctrl-C, Ctrl-S, Ctrl-Z and the rest arrive as keys, Enter as 13, and the
  // bytes drawn reach the terminal as they are.
  modes.program = modes.user;
  cfmakeraw(&modes.program);
  prepare_terminal_restore(modes, STDOUT_FILENO, reset_bytes(), terminfo_string("smcup"));
  typed_ahead_ = take_terminal();
  started_ = true;
}

TerminalSession::~TerminalSession() {
  if (started_) restore_terminal(kRestoreWaitMs);
}

}  // namespace veltrano
