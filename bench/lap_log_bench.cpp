// A timing log answered as CSV: CPU per lap time and peak resident memory for
// logs of growing length, and for one very long line. Time should grow with
// the log's length and memory not at all.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "file_run.h"

namespace {

struct Answered {
  double cpu_seconds;
  long peak_kib;
  bool ok;
};

// The log in a file, written in pieces so that the bench itself stays small:
// lap times and a second field, or lines of `line_length` digits.
std::string write_log(size_t lines, size_t line_length) {
  char path[] = "/tmp/veltrano-log-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> seconds(44.0, 52.0);
  std::string piece;
  for (size_t n = 0; n < lines; ++n) {
    if (line_length > 0) {
      piece.append(line_length, '7');  // no comma: all of it is the first field
    } else {
      char text[32];
      std::snprintf(text, sizeof text, "%.3f,", seconds(random));
      piece += text;
    }
    piece += "sector\n";
    if (piece.size() > (1 << 20) || n + 1 == lines) {
      if (write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) std::abort();
      piece.clear();
    }
  }
  close(fd);
  return path;
}

Answered answer(const char* program, const std::string& log) {
  const int in = open(log.c_str(), O_RDONLY);
  const veltrano::bench::FileRun run =
      veltrano::bench::run_with_input(program, in, {"--csv", "--length", "0.75"}, true);
  close(in);
  // A line too long to be a lap time is refused (status 2), and still answered in bounded memory.
  return {run.cpu_seconds, run.peak_kib, run.status >= 0 && run.status <= 2};
}

// The least CPU of three runs, to see past a shared machine's noise; the median peak.
Answered measure(const char* program, const std::string& log) {
  std::vector<Answered> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(answer(program, log));
  Answered best = *std::min_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    return a.cpu_seconds < b.cpu_seconds;
  });
  std::sort(runs.begin(), runs.end(),
            [](const auto& a, const auto& b) { return a.peak_kib < b.peak_kib; });
  best.peak_kib = runs[1].peak_kib;
  for (const Answered& r : runs) best.ok = best.ok && r.ok;
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  veltrano::bench::usage_unless(argc == 2, argv[0]);
  const size_t sizes[] = {10'000, 100'000, 1'000'000};
  const std::string empty_log = write_log(0, 0);
  const Answered empty = measure(argv[1], empty_log);
  bool ok = empty.ok;
  std::string cpu, memory;
  for (const size_t lines : sizes) {
    const std::string log = write_log(lines, 0);
    const Answered run = measure(argv[1], log);
    unlink(log.c_str());
    ok = ok && run.ok;
    char text[64];
    std::snprintf(text, sizeof text, "%s%.2f us", cpu.empty() ? "" : " / ",
                  (run.cpu_seconds - empty.cpu_seconds) / static_cast<double>(lines) * 1e6);
    cpu += text;
    std::snprintf(text, sizeof text, "%s%.2f", memory.empty() ? "" : " / ", run.peak_kib / 1024.0);
    memory += text;
  }
  const std::string long_line = write_log(1, 100'000'000);
  const Answered one_line = measure(argv[1], long_line);
  unlink(long_line.c_str());
  unlink(empty_log.c_str());
  ok = ok && one_line.ok;
  std::printf("| CSV log: CPU per lap time, 10,000 / 100,000 / 1,000,000 lines | %s |\n",
              cpu.c_str());
  std::printf(
      "| CSV log: peak resident memory, empty / 10,000 / 100,000 / 1,000,000 lines / one line of "
      "100 MB | %.2f / %s / %.2f MiB |\n",
      empty.peak_kib / 1024.0, memory.c_str(), one_line.peak_kib / 1024.0);
  return ok ? 0 : 1;
}
