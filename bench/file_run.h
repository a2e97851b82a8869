// What every bench that starts the program needs: its arguments checked, and
// the program run with a file as standard input, its output thrown away.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace veltrano::bench {

// Ends the bench with its usage unless `fine`.
inline void usage_unless(bool fine, const char* bench, const char* operands = "PATH-TO-VELTRANO") {
  if (fine) return;
  std::fprintf(stderr, "usage: %s %s\n", bench, operands);
  std::exit(2);
}

struct FileRun {
  double wall_seconds;  // from the fork to the end of the wait
  double cpu_seconds;
  long peak_kib;
  int status;  // the exit status, or -1 when it did not exit
};

// `program` with `arguments`, reading `input` from its current offset; its
// errors too thrown away when `quiet`.
inline FileRun run_with_input(const char* program, int input,
                              std::vector<const char*> arguments = {}, bool quiet = false) {
  arguments.insert(arguments.begin(), program);
  arguments.push_back(nullptr);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input, STDIN_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    if (quiet) dup2(null, STDERR_FILENO);
    execv(program, const_cast<char* const*>(arguments.data()));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
  };
  return {static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9,
          seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace veltrano::bench
