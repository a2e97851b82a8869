// A timing log answered as CSV, in each separator shape a timer exports: CPU
// per lap time and peak resident memory for logs of growing length, and for
// one very long line. Time should grow with the log's length and memory not
// at all.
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

// A timer's export: a header with a lap column, then the lap number, the lap
// time and a sector time each line.
struct Shape {
  const char* name;
  const char* separator;
  bool decimal_comma;
};

constexpr Shape kShapes[] = {
    {"comma", ",", false},
    {"semicolon, decimal comma", ";", true},
    {"tab", "\t", false},
    {"blanks", "  ", false},
};

// The log in a file, written in pieces so that the bench itself stays small:
// lines in `shape`, or (without one) lines of `line_length` digits.
std::string write_log(size_t lines, const Shape* shape, size_t line_length = 0) {
  char path[] = "/tmp/veltrano-log-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> seconds(44.0, 52.0);
  std::string piece;
  // Between blanks, the name with a blank inside is quoted.
  const char* name = shape && shape->separator[0] == ' ' ? "\"Lap time\"" : "Lap time";
  if (shape)
    piece = std::string("# exported\nLap") + shape->separator + name + shape->separator + "S1\n";
  for (size_t n = 0; n < lines; ++n) {
    if (!shape) {
      piece.append(line_length, '7');
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "%zu%s%.3f%s12.345\n", n + 1, shape->separator,
                    seconds(random), shape->separator);
      if (shape->decimal_comma) std::replace(text, text + sizeof text, '.', ',');
      piece += text;
    }
    if (piece.size() > (1 << 20) || n + 1 == lines) {
      if (write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) std::abort();
      piece.clear();
    }
  }
  if (!piece.empty() && write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size()))
    std::abort();
  close(fd);
  return path;
}

// `refused`: a line too long to be a lap's is refused (status 2), and still
// answered in bounded memory; every other log is answered whole (status 0).
// `summary`: without --csv, the session's summary, which keeps every lap.
Answered answer(const char* program, const std::string& log, bool refused, bool summary) {
  std::vector<const char*> arguments = {"--length", "0.75", "--log", log.c_str()};
  if (!summary) arguments.push_back("--csv");
  const veltrano::bench::FileRun run =
      veltrano::bench::run_with_input(program, STDIN_FILENO, arguments, true);
  return {run.cpu_seconds, run.peak_kib, run.status == (refused ? 2 : 0)};
}

// The least CPU of three runs, to see past a shared machine's noise; the median peak.
Answered measure(const char* program, const std::string& log, bool refused = false,
                 bool summary = false) {
  std::vector<Answered> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(answer(program, log, refused, summary));
  Answered best = *std::min_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    return a.cpu_seconds < b.cpu_seconds;
  });
  std::sort(runs.begin(), runs.end(),
            [](const auto& a, const auto& b) { return a.peak_kib < b.peak_kib; });
  best.peak_kib = runs[1].peak_kib;
  for (const Answered& r : runs) best.ok = best.ok && r.ok;
  return best;
}

// "a / b / c" of the figures printed with `format`.
std::string joined(const std::vector<double>& figures, const char* format) {
  std::string text;
  for (const double figure : figures) {
    char part[32];
    std::snprintf(part, sizeof part, format, figure);
    text += (text.empty() ? "" : " / ") + std::string(part);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  veltrano::bench::usage_unless(argc == 2, argv[0]);
  const size_t sizes[] = {10'000, 100'000, 1'000'000};
  const std::string empty_log = write_log(0, nullptr);
  const Answered empty = measure(argv[1], empty_log);
  bool ok = empty.ok;
  // The last round: the comma shape again, summed up instead of written.
  for (size_t round = 0; round <= std::size(kShapes); ++round) {
    const bool summary = round == std::size(kShapes);
    const Shape& shape = kShapes[summary ? 0 : round];
    std::vector<double> cpu_us, memory_mib;
    for (const size_t lines : sizes) {
      const std::string log = write_log(lines, &shape);
      const Answered run = measure(argv[1], log, false, summary);
      unlink(log.c_str());
      ok = ok && run.ok;
      cpu_us.push_back((run.cpu_seconds - empty.cpu_seconds) / static_cast<double>(lines) * 1e6);
      memory_mib.push_back(run.peak_kib / 1024.0);
    }
    std::printf(
        "| %s log, %s: CPU per lap time, 10,000 / 100,000 / 1,000,000 lines; peak memory | "
        "%s us; %s MiB |\n",
        summary ? "summary of a" : "CSV", shape.name, joined(cpu_us, "%.2f").c_str(),
        joined(memory_mib, "%.2f").c_str());
  }
  const std::string long_line = write_log(1, nullptr, 100'000'000);
  const Answered one_line = measure(argv[1], long_line, true);
  unlink(long_line.c_str());
  unlink(empty_log.c_str());
  ok = ok && one_line.ok;
  std::printf("| CSV log: peak resident memory, empty / one line of 100 MB | %.2f / %.2f MiB |\n",
              empty.peak_kib / 1024.0, one_line.peak_kib / 1024.0);
  return ok ? 0 : 1;
}
