// The program in a pseudo-terminal of the test's own, for what tmux cannot
// show: the bytes it sends, its terminal's modes, a terminal that is not read.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/system_call_of.h"

namespace veltrano::testing {

class PtySession {
 public:
  // Runs `program` with TERM `term` and a UTF-8 locale in an 80x25 terminal;
  // `setup` runs in the child just before the program starts. As a job, the
  // program runs in a process group of its own under a parent that waits for
  // it as a job control shell does (a stop is not dropped then). Under a
  // shell, that parent also takes the terminal back at each stop, as a shell
  // does, and then waits for `shell` to say how the job goes on; in the
  // background, the job also starts without the terminal (`veltrano &`).
  enum Job { kNoJob, kJob, kJobUnderShell, kJobInBackground };
  PtySession(const char* program, const char* term, const std::function<void()>& setup = {},
             Job job_kind = kNoJob) {
    const bool as_job = job_kind != kNoJob;
    winsize size{25, 80, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0 || pipe(events_) != 0 ||
        pipe(commands_) != 0)
      return;
    tcgetattr(slave_, &modes_before_);
    const auto start = [&] {
      setenv("TERM", term, 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      if (setup) setup();
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    };
    waiter_ = fork();
    if (waiter_ == 0) {
      close(master_);
      close(events_[0]);
      close(commands_[1]);
      login_tty(slave_);
      if (!as_job) start();
      signal(SIGTTOU, SIG_IGN);
      const pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        if (job_kind != kJobInBackground) tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        start();
      }
      setpgid(job, job);
      if (job_kind != kJobInBackground) tcsetpgrp(STDIN_FILENO, job);
      if (write(events_[1], &job, sizeof job) != sizeof job) _exit(126);
      for (int status = 0;;) {
        if (waitpid(job, &status, WUNTRACED) != job) _exit(125);
        if (WIFSTOPPED(status)) {
          const char stopped = 'S';
          if (write(events_[1], &stopped, 1) != 1) _exit(126);
          if (job_kind == kJobUnderShell || job_kind == kJobInBackground) under_shell(job);
          continue;
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      }
    }
    close(events_[1]);
    close(commands_[0]);
    pid_ = waiter_;
    if (as_job && read(events_[0], &pid_, sizeof pid_) != sizeof pid_) ADD_FAILURE() << "no job";
  }
  ~PtySession() {
    if (waiter_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      kill(waiter_, SIGKILL);
      waitpid(waiter_, nullptr, 0);
    }
    close(master_);
    close(slave_);
    close(events_[0]);
    close(commands_[1]);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  // Under a shell, how the stopped job goes on: 'f' as fg (the terminal given
  // to it, then SIGCONT), 'b' as bg (SIGCONT alone), 'k' as kill %1 (SIGTERM,
  // then SIGCONT).
  void shell(char command) const {
    if (write(commands_[1], &command, 1) != 1) ADD_FAILURE() << "no shell";
  }
  void send(const std::string& keys) const {
    if (write(master_, keys.data(), keys.size()) < 0) ADD_FAILURE() << "could not type";
  }
  // Reads until `text` has come (ten seconds at most, or `limit`); everything
  // read since the last call.
  std::string read_until(const std::string& text,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (shown_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      shown_.append(buffer, static_cast<size_t>(n));
    }
    std::string out;
    out.swap(shown_);
    return out;
  }
  // The program's status when it ends within `limit` (its exit status, or
  // 128 + the signal), else -1.
  int wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    do {
      if (waitpid(waiter_, &status, WNOHANG) == waiter_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
  }
  // As a job: whether the program stopped within ten seconds.
  bool stopped() const {
    pollfd p{events_[0], POLLIN, 0};
    char event = 0;
    return poll(&p, 1, 10'000) > 0 && read(events_[0], &event, 1) == 1 && event == 'S';
  }
  // The terminal's window changed size (the foreground process group is told).
  void resize(unsigned short rows, unsigned short columns) const {
    const winsize size{rows, columns, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }
  bool modes_as_before() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_iflag == modes_before_.c_iflag && now.c_oflag == modes_before_.c_oflag &&
           now.c_lflag == modes_before_.c_lflag;
  }
  // The system call the program is blocked in (1: write), or -1.
  int blocked_in() const { return system_call_of(pid_); }

 private:
  // In the job's parent, as a shell: the terminal back, then the test's word.
  void under_shell(pid_t job) const {
    tcsetpgrp(STDIN_FILENO, getpgrp());
    char command = 0;
    if (read(commands_[0], &command, 1) != 1) _exit(124);
    if (command == 'f') tcsetpgrp(STDIN_FILENO, job);
    if (command == 'k') kill(job, SIGTERM);
    kill(job, SIGCONT);
  }

  int master_ = -1;
  int slave_ = -1;
  int events_[2] = {-1, -1};    // from the job's parent: the job's pid, then 'S' at each stop
  int commands_[2] = {-1, -1};  // to the job's parent under a shell
  pid_t waiter_ = -1;           // the process whose end is the program's
  pid_t pid_ = -1;
  bool ended_ = false;
  termios modes_before_{};
  std::string shown_;
};

}  // namespace veltrano::testing
