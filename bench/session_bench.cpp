// A whole headless session: CPU per key over a long realistic script, start-up
// to exit, and peak resident memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_run.h"
#include "realistic_keys.h"

namespace {

struct Run {
  double cpu_seconds;
  double wall_seconds;
  long peak_kib;
  bool ok;
};

Run run(const char* program, const std::string& keys) {
  char path[] = "/tmp/veltrano-keys-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0 || write(fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    std::abort();
  lseek(fd, 0, SEEK_SET);
  const veltrano::bench::FileRun r = veltrano::bench::run_with_input(program, fd);
  close(fd);
  unlink(path);
  return {r.cpu_seconds, r.wall_seconds, r.peak_kib, r.status == 0};
}

}  // namespace

int main(int argc, char** argv) {
  veltrano::bench::usage_unless(argc == 2, argv[0]);
  const std::string keys = veltrano::bench::realistic_keys(100'000);
  const std::string quarter = veltrano::bench::realistic_keys(25'000);
  // CPU: the least of a few runs each, to see past the noise of a shared machine.
  // Peak memory: the median of the same runs (resident pages vary with how the
  // libraries happen to be mapped in).
  std::vector<long> peaks;
  const auto least_cpu = [&](const std::string& k) {
    Run best = run(argv[1], k);
    peaks = {best.peak_kib};
    for (int i = 0; i < 4; ++i) {
      const Run r = run(argv[1], k);
      peaks.push_back(r.peak_kib);
      if (r.cpu_seconds < best.cpu_seconds) best = r;
    }
    std::sort(peaks.begin(), peaks.end());
    best.peak_kib = peaks[peaks.size() / 2];
    return best;
  };
  const Run session = least_cpu(keys);
  const Run short_session = least_cpu(quarter);
  const Run empty = least_cpu("i\r\x1b");
  // Start-up and exit: the best of many short sessions, to see past the noise,
  // beside the least a program can cost, taken in turns.
  double best_start = 1e9;
  double best_true = 1e9;
  for (int i = 0; i < 200; ++i) {
    best_start = std::min(best_start, run(argv[1], "i\r\x1b").wall_seconds);
    best_true = std::min(best_true, run("/bin/true", "").wall_seconds);
  }
  const auto per_key = [&](const Run& r, const std::string& k) {
    return (r.cpu_seconds - empty.cpu_seconds) /
           static_cast<double>(veltrano::bench::split_keys(k).size()) * 1e6;
  };
  std::printf("| CPU per key, headless, %zu keys (%zu keys) | %.2f us (%.2f us) |\n",
              veltrano::bench::split_keys(keys).size(), veltrano::bench::split_keys(quarter).size(),
              per_key(session, keys), per_key(short_session, quarter));
  std::printf(
      "| start-up to first screen and exit, headless / /bin/true (best of 200) | %.2f / %.2f ms = "
      "%.2fx |\n",
      best_start * 1e3, best_true * 1e3, best_start / best_true);
  std::printf("| peak resident memory, whole headless session (median of 5) | %.2f MiB |\n",
              session.peak_kib / 1024.0);
  return session.ok && empty.ok ? 0 : 1;
}
