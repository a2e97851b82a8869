// A program run in a pseudo-terminal of its own, as a user's terminal runs it:
// keys written to it, everything it shows read back.
#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace veltrano::bench {

class PtyProgram {
 public:
  // Runs `argv` with TERM and a UTF-8 locale in an 80x25 terminal.
  PtyProgram(const std::vector<std::string>& argv, const char* term) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      setenv("TERM", term, 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && !finished_) {
      kill(pid_, SIGKILL);
      finish();
    }
    close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // What the program shows until it has been quiet for `quiet_ms`.
  std::string drain(int quiet_ms = 150) {
    std::string out;
    char buffer[65536];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, quiet_ms) <= 0) return out;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return out;
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  // Types `keys` and returns what the program showed in answer.
  std::string send(const std::string& keys, int quiet_ms = 150) {
    write_all(keys);
    return drain(quiet_ms);
  }
  // Types a long stream, at most `chunk` bytes a write, while reading
  // everything shown, so neither side stalls. The bytes shown meanwhile.
  size_t stream(const std::string& keys, size_t chunk = 256) {
    size_t done = 0;
    size_t shown = 0;
    char buffer[65536];
    while (done < keys.size()) {
      pollfd p[1] = {{master_, POLLIN | POLLOUT, 0}};
      if (::poll(p, 1, 10'000) <= 0) break;
      if (p[0].revents & POLLIN) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        shown += static_cast<size_t>(n);
      } else if (p[0].revents & POLLOUT) {
        const ssize_t n =
            ::write(master_, keys.data() + done, std::min<size_t>(keys.size() - done, chunk));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      } else {
        break;
      }
    }
    return shown;
  }
  // Types `keys` and waits for the first bytes of the answer, then for the
  // output to pause: as a user types, each key seen before the next.
  void send_and_wait(const std::string& keys) {
    write_all(keys);
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 1000) > 0) drain(2);
  }
  void write_all(const std::string& keys) {
    for (size_t done = 0; done < keys.size();) {
      const ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  struct Ending {
    bool ok;
    double cpu_seconds;
    long peak_kib;
  };
  // Reads what is left until the program has ended; its status and resources.
  Ending finish() {
    char buffer[65536];
    int status = 0;
    rusage usage{};
    for (;;) {
      const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
      if (done == pid_) break;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0 && ::read(master_, buffer, sizeof buffer) <= 0) {
        wait4(pid_, &status, 0, &usage);
        break;
      }
    }
    finished_ = true;
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0,
            seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
  }
  pid_t pid() const { return pid_; }
  // The CPU time the program has had so far, in nanoseconds, user and system
  // alike, from the scheduler's own count (finer than rusage's).
  long long cpu_ns() const {
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid_) + "/schedstat").c_str(), "r");
    if (stat == nullptr) return -1;
    long long ns = -1;
    if (std::fscanf(stat, "%lld", &ns) != 1) ns = -1;
    std::fclose(stat);
    return ns;
  }
  // The program's peak resident memory so far, from the kernel's own record of
  // it (a forked child's rusage would also count the parent's pages before exec).
  long peak_kib() const {
    FILE* status = std::fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
    if (status == nullptr) return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) break;
    std::fclose(status);
    return peak;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool finished_ = false;
};

}  // namespace veltrano::bench
