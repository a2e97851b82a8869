// Input that keeps a key sequence open, typed into an answer: an ESC flood,
// ESC O and ESC [ repeated, a UTF-8 lead byte without its rest. Peak resident
// memory and time, headless and in a terminal, for 10 MB and 100 MB of each
// (or the sizes given): memory stays flat, time grows in proportion.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_run.h"
#include "pty_program.h"

namespace {

struct Flood {
  const char* name;
  std::string unit;
};

struct Cost {
  double seconds;
  long peak_kib;
  bool ok;
};

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// `size` bytes of the flood, a piece at a time.
template <typename Sink>
void make_flood(const std::string& unit, size_t size, Sink sink) {
  std::string piece;
  while (piece.size() < 65536) piece += unit;
  for (size_t done = 0; done < size; done += piece.size()) sink(piece);
}

Cost headless(const char* program, const std::string& unit, size_t size) {
  char path[] = "/tmp/veltrano-flood-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  const auto put = [&](const std::string& bytes) {
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  };
  put("i\r1");
  make_flood(unit, size, put);
  put("\r\x1b");
  lseek(fd, 0, SEEK_SET);
  const veltrano::bench::FileRun run = veltrano::bench::run_with_input(program, fd);
  close(fd);
  unlink(path);
  // A script has no pause to end the flood's last sequence: it may take the
  // Enter, and the input then ends inside the answer (status 3), as it should.
  return {run.wall_seconds, run.peak_kib, run.status == 0 || run.status == 3};
}

Cost in_terminal(const char* program, const std::string& unit, size_t size) {
  veltrano::bench::PtyProgram pty({program}, "xterm-256color");
  pty.drain(300);
  pty.send("i\r1");
  const double start = now_seconds();
  make_flood(unit, size, [&](const std::string& bytes) { pty.stream(bytes); });
  pty.drain(100);  // a pause: the flood's last sequence is not joined to Enter
  pty.send("\r");
  pty.send("\x1b", 0);
  const long peak = pty.peak_kib();
  const veltrano::bench::PtyProgram::Ending ending = pty.finish();
  return {now_seconds() - start, peak, ending.ok};
}

}  // namespace

int main(int argc, char** argv) {
  veltrano::bench::usage_unless(argc >= 2, argv[0], "PATH-TO-VELTRANO [MEGABYTES...]");
  std::vector<size_t> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10) * 1'000'000);
  if (sizes.empty()) sizes = {10'000'000, 100'000'000};
  const Flood floods[] = {
      {"ESC", "\x1b"}, {"ESC O", "\x1bO"}, {"ESC [", "\x1b["}, {"UTF-8 lead byte", "\xc3"}};
  bool ok = true;
  for (const Flood& flood : floods) {
    for (const bool terminal : {false, true}) {
      std::string figures;
      for (const size_t size : sizes) {
        const Cost cost =
            terminal ? in_terminal(argv[1], flood.unit, size) : headless(argv[1], flood.unit, size);
        ok = ok && cost.ok;
        char figure[128];
        std::snprintf(figure, sizeof figure, "%s%.2f MiB, %.1f s", figures.empty() ? "" : " / ",
                      cost.peak_kib / 1024.0, cost.seconds);
        figures += figure;
      }
      std::string label;
      for (const size_t size : sizes)
        label += (label.empty() ? "" : " / ") + std::to_string(size / 1'000'000) + " MB";
      std::printf("| %s flood in an answer, %s, %s: peak memory, time | %s |\n", flood.name,
                  terminal ? "in a terminal" : "headless", label.c_str(), figures.c_str());
      std::fflush(stdout);
    }
  }
  return ok ? 0 : 1;
}
