// A whole headless session: CPU per key over a long realistic script, start-up
// to exit, and peak resident memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Run {
  double cpu_seconds;
  double wall_seconds;
  long peak_kib;
  bool ok;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

Run run(const char* program, const std::string& keys) {
  char path[] = "/tmp/veltrano-keys-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0 || write(fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    std::abort();
  lseek(fd, 0, SEEK_SET);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, STDIN_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  close(fd);
  unlink(path);
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
          static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9,
          usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Entries, calculations, tables and pages, as a racer would go through them.
std::string realistic_keys(size_t at_least) {
  const std::string round =
      "3.75\r"
      "260\r"
      "1\r"
      "6"  // length and speed in, lap time out
      "5.5\r"
      "7 "  // a table, then back
      "145.3\r"
      "2\r"
      "6"  // a time in, the speed out
      "h "
      "1\x1b[D\x1b[D9\x1b[H\x1b[3~\r"  // help, then an edited answer
      "a "
      "c "
      "r "  // the other pages
      "2\r"
      "3\r"
      "1\r";  // cleared again
  std::string keys = "i\r";
  while (keys.size() < at_least) keys += round;
  return keys + "\x1b";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-VELTRANO\n", argv[0]);
    return 2;
  }
  const std::string keys = realistic_keys(100'000);
  const Run session = run(argv[1], keys);
  const Run empty = run(argv[1], "i\r\x1b");
  // Start-up and exit: the best of many short sessions, to see past the noise.
  double best_start = 1e9;
  for (int i = 0; i < 200; ++i) {
    const Run r = run(argv[1], "i\r\x1b");
    if (r.wall_seconds < best_start) best_start = r.wall_seconds;
  }
  const size_t key_count = keys.size();  // one byte a key but for the sequences: close enough
  std::printf("| CPU per key, headless, %zu keys | %.2f us |\n", key_count,
              (session.cpu_seconds - empty.cpu_seconds) / static_cast<double>(key_count) * 1e6);
  std::printf("| start-up to first screen and exit, headless (best of 200) | %.2f ms |\n",
              best_start * 1e3);
  std::printf("| peak resident memory, whole session | %.2f MiB |\n", session.peak_kib / 1024.0);
  return session.ok && empty.ok ? 0 : 1;
}
