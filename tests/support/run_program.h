// Runs the built program headless: a key script in, the last screen out.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "support/text.h"

namespace veltrano::testing {

struct ProgramRun {
  int status;  // exit status, or -1 when it did not exit normally
  std::string output;
  std::string errors;  // what it wrote on standard error
};

// `redirections` (shell text) come last, so they replace the standard ones;
// `arguments` are shell text too.
inline ProgramRun run_program(const std::string& program, const std::string& keys,
                              const std::string& environment = "LC_ALL=C.UTF-8",
                              const std::string& redirections = "",
                              const std::string& arguments = "") {
  char dir_template[] = "/tmp/veltrano-test-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  const std::string input = dir + "/keys";
  const std::string output = dir + "/screen";
  const std::string errors = dir + "/errors";
  std::ofstream(input, std::ios::binary) << keys;
  const std::string command = "env " + environment + " " VELTRANO_PROGRAM_LAUNCHER " '" + program +
                              "' " + arguments + " < '" + input + "' > '" + output + "' 2> '" +
                              errors + "' " + redirections;
  const int raw = std::system(command.c_str());
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(output), read_file(errors)};
  std::remove(input.c_str());
  std::remove(output.c_str());
  std::remove(errors.c_str());
  rmdir(dir.c_str());
  return run;
}

// Runs the built program with standard output (or `stream`) a pipe that
// another program left non-blocking and full, so that its first write finds
// no room; the pipe is read 4 KiB at a time, `read_at_most` bytes of the
// program's in all before the reader closes it (0: closed at once). SIGPIPE
// is ignored, as a shell may leave it, so a closed pipe is a failed write.
inline ProgramRun run_program_into_full_pipe(const std::string& program, const std::string& keys,
                                             const std::string& arguments,
                                             size_t read_at_most = std::string::npos,
                                             int stream = STDOUT_FILENO) {
  char dir_template[] = "/tmp/veltrano-test-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  const std::string input = dir + "/keys";
  const std::string errors = dir + "/errors";
  std::ofstream(input, std::ios::binary) << keys;
  int out[2];
  if (pipe(out) != 0) return {-1, "", "no pipe"};
  fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
  const std::string fill(4096, '#');
  size_t filled = 0;
  for (ssize_t n = 0; (n = write(out[1], fill.data(), fill.size())) > 0;)
    filled += static_cast<size_t>(n);
  const std::string command = "exec env LC_ALL=C.UTF-8 " VELTRANO_PROGRAM_LAUNCHER " '" + program +
                              "' " + arguments + " < '" + input + "' " +
                              (stream == STDOUT_FILENO ? "2" : "1") + "> '" + errors + "'";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], stream);
    close(out[0]);
    close(out[1]);
    signal(SIGPIPE, SIG_IGN);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // Slow: nothing is read before the program has found the pipe full and waits
  // (asleep in it, past its exec) or has ended.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string stat = read_file(proc + "/stat");
    const size_t after_name = stat.rfind(") ");
    const char state = after_name == std::string::npos ? 'Z' : stat[after_name + 2];
    if (state == 'Z' || std::chrono::steady_clock::now() > deadline) break;
    if (state == 'S' && read_file(proc + "/cmdline").find(program) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string output;
  char buffer[4096];
  const size_t limit = read_at_most == std::string::npos ? read_at_most : filled + read_at_most;
  while (read_at_most != 0 && output.size() < limit) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                 output.substr(std::min(filled, output.size())), read_file(errors)};
  if (stream != STDOUT_FILENO) std::swap(run.output, run.errors);
  std::remove(input.c_str());
  std::remove(errors.c_str());
  rmdir(dir.c_str());
  return run;
}

}  // namespace veltrano::testing
