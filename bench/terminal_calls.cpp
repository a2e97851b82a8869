// System calls, CPU and memory of the program in a real terminal (a
// pseudo-terminal with TERM=xterm-256color): writes per screen update and
// calls per key counted by strace, CPU per key over the realistic key stream.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "file_run.h"
#include "pty_program.h"
#include "realistic_keys.h"

namespace {

using veltrano::bench::PtyProgram;

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `keys` key by key under strace; the trace, one call a line.
std::vector<std::string> traced(const char* program, const std::vector<std::string>& keys,
                                const std::string& options) {
  const std::string out = "/tmp/veltrano-strace-" + std::to_string(getpid());
  {
    PtyProgram run({"/usr/bin/strace", "-qq", "-y", "-o", out, "-e", options, program},
                   "xterm-256color");
    run.drain(400);
    for (const std::string& k : keys) run.send(k);
    run.finish();
  }
  std::vector<std::string> lines;
  std::istringstream text(file_text(out));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::remove(out.c_str());
  return lines;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool terminal_read(const std::string& line) {
  static const std::regex read(R"(^read\(\d+</dev/(pts/\d+|tty)>, .*\) += [1-9]\d*$)");
  return std::regex_match(line, read);
}

// System calls made from the first terminal read on, by name.
std::map<std::string, int> calls_after_start(const std::vector<std::string>& trace) {
  std::map<std::string, int> calls;
  bool started = false;
  for (const std::string& line : trace) {
    if (!started && terminal_read(line)) started = true;
    if (!started) continue;
    const size_t paren = line.find('(');
    if (paren != std::string::npos && paren > 0) ++calls[line.substr(0, paren)];
  }
  return calls;
}

int total(const std::map<std::string, int>& calls) {
  int n = 0;
  for (const auto& [name, count] : calls) n += count;
  return n;
}

std::string per_key(const std::map<std::string, int>& with,
                    const std::map<std::string, int>& without, int keys) {
  std::string text;
  for (const auto& [name, count] : with) {
    const auto other = without.find(name);
    const int more = count - (other == without.end() ? 0 : other->second);
    if (more <= 0) continue;
    char part[64];
    std::snprintf(part, sizeof part, "%s%s %.2g", text.empty() ? "" : ", ", name.c_str(),
                  static_cast<double>(more) / keys);
    text += part;
  }
  return text;
}

// The least CPU of a few runs, to see past the noise of a shared machine.
double pty_cpu(const char* program, const std::string& keys) {
  double least = 1e9;
  for (int i = 0; i < 3; ++i) {
    PtyProgram run({program}, "xterm-256color");
    run.drain(400);
    run.stream(keys);
    least = std::min(least, run.finish().cpu_seconds);
  }
  return least;
}

}  // namespace

int main(int argc, char** argv) {
  veltrano::bench::usage_unless(argc == 2 || argc == 4, argv[0],
                                "PATH-TO-VELTRANO [PATH-TO-ECHO-KEYS PATH-TO-CURSES-KEYS]");
  const char* program = argv[1];
  using veltrano::bench::split_keys;
  if (access("/usr/bin/strace", X_OK) == 0) {
    // Writes per update: the trace cut at each key the program reads.
    const std::vector<std::string> keys =
        split_keys("i\r" + veltrano::bench::realistic_round() + "\x1b");
    const std::vector<std::string> trace = traced(program, keys, "trace=read,write");
    std::vector<int> writes;  // per burst of input read
    for (const std::string& line : trace) {
      if (terminal_read(line))
        writes.push_back(0);
      else if (!writes.empty() && starts_with(line, "write("))
        ++writes.back();
    }
    int updates = 0, all = 0, most = 0;
    for (const int w : writes)
      if (w > 0) {
        ++updates;
        all += w;
        most = std::max(most, w);
      }
    std::printf(
        "| write() calls per screen update, realistic session (most in one) | %.2f (%d) |\n",
        updates ? static_cast<double>(all) / updates : 0.0, most);

    // Calls per typed digit and per cursor key: a run with them against one without.
    constexpr int kDigits = 40;
    std::vector<std::string> plain = {"i\r", "1"};
    std::vector<std::string> digits = plain;
    for (int i = 0; i < kDigits; ++i) digits.push_back("1");
    std::vector<std::string> cursor = digits;
    for (int i = 0; i < kDigits / 2; ++i) {
      cursor.push_back("\x1b[H");
      cursor.push_back("\x1b[F");
    }
    for (auto* run : {&plain, &digits, &cursor}) {
      run->push_back("\x15\r");
      run->push_back("\x1b");
    }
    const auto plain_calls = calls_after_start(traced(program, plain, "trace=all"));
    const auto digit_calls = calls_after_start(traced(program, digits, "trace=all"));
    const auto cursor_calls = calls_after_start(traced(program, cursor, "trace=all"));
    std::printf("| system calls per typed digit | %.2f (%s) |\n",
                static_cast<double>(total(digit_calls) - total(plain_calls)) / kDigits,
                per_key(digit_calls, plain_calls, kDigits).c_str());
    std::printf("| system calls per cursor key (Home, End) | %.2f (%s) |\n",
                static_cast<double>(total(cursor_calls) - total(digit_calls)) / kDigits,
                per_key(cursor_calls, digit_calls, kDigits).c_str());
  } else {
    std::printf("| system calls | (strace is not installed) |\n");
  }

  // CPU per key: the realistic stream typed as fast as the terminal takes it.
  const std::string many = veltrano::bench::realistic_keys(100'000);
  const std::string fewer = veltrano::bench::realistic_keys(25'000);
  const double empty = pty_cpu(program, "i\r\x1b");
  const double cpu_many = pty_cpu(program, many);
  const double cpu_fewer = pty_cpu(program, fewer);
  const auto us_per_key = [&](double cpu, const std::string& k) {
    return (cpu - empty) / static_cast<double>(split_keys(k).size()) * 1e6;
  };
  std::printf("| CPU per key in a terminal, %zu keys (%zu keys) | %.1f us (%.1f us) |\n",
              split_keys(many).size(), split_keys(fewer).size(), us_per_key(cpu_many, many),
              us_per_key(cpu_fewer, fewer));
  // Peak memory: a whole realistic round in the terminal. Resident pages vary
  // from run to run with how the libraries' pages happen to be mapped in:
  // the most of five runs, with their median and least.
  std::vector<long> peaks;
  for (int i = 0; i < 5; ++i) {
    PtyProgram run({program}, "xterm-256color");
    run.drain(400);
    for (const std::string& k : split_keys("i\r" + veltrano::bench::realistic_round()))
      run.send(k, 30);
    peaks.push_back(run.peak_kib());
    run.send("\x1b");
    run.finish();
  }
  std::sort(peaks.begin(), peaks.end());
  std::printf(
      "| peak resident memory, terminal session (most of 5; median, least) | %.2f MiB (%.2f, %.2f) "
      "|\n",
      peaks.back() / 1024.0, peaks[2] / 1024.0, peaks.front() / 1024.0);
  if (argc == 4) {
    // The same for the echo program and a minimal curses program, a digit
    // and Backspace typed into each.
    std::string anchors;
    for (const char* anchor : {argv[2], argv[3]}) {
      std::vector<long> anchor_peaks;
      for (int i = 0; i < 5; ++i) {
        PtyProgram run({anchor}, "xterm-256color");
        run.drain(400);
        for (const char* k : {"1", "\x7f", "1", "\x7f"}) run.send(k, 30);
        anchor_peaks.push_back(run.peak_kib());
        run.send("\x1b", 100);
        run.finish();
      }
      std::sort(anchor_peaks.begin(), anchor_peaks.end());
      char part[64];
      std::snprintf(part, sizeof part, "%s%.2f (%.2f)", anchors.empty() ? "" : " / ",
                    anchor_peaks.back() / 1024.0, anchor_peaks[2] / 1024.0);
      anchors += part;
    }
    std::printf(
        "| the same, the echo program / a minimal curses program (most of 5; median) | %s MiB |\n",
        anchors.c_str());
  }
  return 0;
}
