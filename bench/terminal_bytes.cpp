// Bytes the program sends to a real terminal (a pseudo-terminal), and the CPU
// it uses while it waits for a key.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Reads until the program has been quiet for a while; the number of bytes.
size_t drain(int fd) {
  size_t total = 0;
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 300) <= 0) return total;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return total;
    total += static_cast<size_t>(n);
  }
}

size_t send(int fd, const std::string& keys) {
  if (::write(fd, keys.data(), keys.size()) < 0) return 0;
  return drain(fd);
}

long cpu_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-VELTRANO\n", argv[0]);
    return 2;
  }
  winsize size{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  const size_t question = drain(master);
  const size_t first_draw = send(master, "i\r");
  const size_t unchanged = send(master, "0");
  send(master, "2");
  send(master, "6");
  send(master, "0");
  const size_t changed = send(master, "\r");
  const long before = cpu_ticks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const long idle = cpu_ticks(pid) - before;
  send(master, "\x1b");
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("| bytes to the terminal: first draw (the unit question) | %zu |\n", question);
  std::printf("| bytes to the terminal: main screen after answering it | %zu |\n", first_draw);
  std::printf("| bytes to the terminal: main screen redrawn unchanged (key 0) | %zu |\n",
              unchanged);
  std::printf("| bytes to the terminal: one changed value (Enter after 60 at key 2) | %zu |\n",
              changed);
  std::printf("| CPU ticks while idle for 5 s in a terminal | %ld |\n", idle);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
