// A timing log answered as CSV, in each separator shape a timer exports: CPU
// per lap time and peak resident memory for logs of growing length, and for
// one very long line; and the summary of up to 100 million laps, given
// through a pipe. Time should grow with the log's length and memory not at
// all.
#include <fcntl.h>
#include <sys/wait.h>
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

// `laps` lap times of a session (44 to 52 seconds to the thousandth: 8001
// distinct times, as a real log has a few thousand) written into a pipe by a
// child of the bench while the program reads them, so that no file of
// gigabytes is needed; the program's CPU and peak memory, one run.
Answered summary_of_piped_laps(const char* program, size_t laps) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) std::abort();
  const pid_t writer = fork();
  if (writer == 0) {
    close(pipe_ends[0]);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> thousandths(44'000, 52'000);
    std::string block;
    size_t block_laps = 0;
    for (; block.size() < (1 << 20); ++block_laps) {
      char text[16];
      const int t = thousandths(random);
      std::snprintf(text, sizeof text, "%d.%03d\n", t / 1000, t % 1000);
      block += text;
    }
    for (size_t written = 0; written < laps;) {
      size_t bytes = block.size();
      size_t count = block_laps;
      if (laps - written < block_laps) {  // the last laps: the block's first lines
        count = laps - written;
        bytes = 0;
        for (size_t line = 0; line < count; ++line) bytes = block.find('\n', bytes) + 1;
      }
      for (size_t at = 0; at < bytes;) {
        const ssize_t n = write(pipe_ends[1], block.data() + at, bytes - at);
        if (n <= 0) _exit(1);
        at += static_cast<size_t>(n);
      }
      written += count;
    }
    _exit(0);
  }
  close(pipe_ends[1]);
  const veltrano::bench::FileRun run = veltrano::bench::run_with_input(
      program, pipe_ends[0], {"--length", "0.75", "--log", "-"}, true);
  close(pipe_ends[0]);
  int writer_status = 0;
  waitpid(writer, &writer_status, 0);
  return {run.cpu_seconds, run.peak_kib, run.status == 0 && writer_status == 0};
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
  // The summary's memory, flat however many laps: a count per distinct time.
  std::vector<double> summary_mib, summary_us;
  for (const size_t laps : {size_t{1}, size_t{10'000'000}, size_t{100'000'000}}) {
    const Answered run = summary_of_piped_laps(argv[1], laps);
    ok = ok && run.ok;
    summary_mib.push_back(run.peak_kib / 1024.0);
    if (laps > 1) summary_us.push_back(run.cpu_seconds / static_cast<double>(laps) * 1e6);
  }
  std::printf(
      "| summary of a log through a pipe, 1 / 10,000,000 / 100,000,000 laps (8001 distinct "
      "times): peak memory; CPU per lap of the last two | %s MiB; %s us |\n",
      joined(summary_mib, "%.2f").c_str(), joined(summary_us, "%.3f").c_str());
  return ok ? 0 : 1;
}
