// A whole headless session: CPU per key over a long realistic script, start-up
// to exit, and peak resident memory.
#include <sched.h>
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
  const veltrano::bench::FileRun r = veltrano::bench::run_with_input(program, fd, {}, true);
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
  // Start-up and exit beside the least a program can cost (/bin/true): a clean
  // end (the unit question answered, ESC) and empty input (status 3), the
  // three in turns, on one processor, many rounds; the least and the median
  // of each.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  constexpr int kRounds = 400;
  std::vector<double> clean, ended, least;
  for (int i = 0; i < kRounds; ++i) {
    clean.push_back(run(argv[1], "i\r\x1b").wall_seconds);
    ended.push_back(run(argv[1], "").wall_seconds);
    least.push_back(run("/bin/true", "").wall_seconds);
  }
  for (auto* times : {&clean, &ended, &least}) std::sort(times->begin(), times->end());
  const auto ratios = [&](const std::vector<double>& ours) {
    char text[160];
    std::snprintf(text, sizeof text, "%.3f / %.3f ms = %.2fx; %.3f / %.3f ms = %.2fx",
                  ours.front() * 1e3, least.front() * 1e3, ours.front() / least.front(),
                  ours[kRounds / 2] * 1e3, least[kRounds / 2] * 1e3,
                  ours[kRounds / 2] / least[kRounds / 2]);
    return std::string(text);
  };
  std::printf(
      "| start and exit headless, a clean end (i Enter ESC) / /bin/true, in turns on one "
      "processor (least; median of %d) | %s |\n",
      kRounds, ratios(clean).c_str());
  std::printf("| start and exit headless, empty input (status 3) / /bin/true, the same | %s |\n",
              ratios(ended).c_str());
  const auto per_key = [&](const Run& r, const std::string& k) {
    return (r.cpu_seconds - empty.cpu_seconds) /
           static_cast<double>(veltrano::bench::split_keys(k).size()) * 1e6;
  };
  std::printf("| CPU per key, headless, %zu keys (%zu keys) | %.2f us (%.2f us) |\n",
              veltrano::bench::split_keys(keys).size(), veltrano::bench::split_keys(quarter).size(),
              per_key(session, keys), per_key(short_session, quarter));
  std::printf("| peak resident memory, whole headless session (median of 5) | %.2f MiB |\n",
              session.peak_kib / 1024.0);
  return session.ok && empty.ok ? 0 : 1;
}
