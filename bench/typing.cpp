// Keys faster than the screen and keys one at a time, in a real terminal (a
// pseudo-terminal with TERM=xterm-256color): the bytes and CPU of a long paste
// beside the least bytes of its last screen, and CPU per key typed one at a
// time beside a program that only echoes it, measured in the same run, and the
// instructions the program runs for such a key (with valgrind, where it is).
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "console/console.h"
#include "file_run.h"
#include "keys/key_decoder.h"
#include "keys/program_exit.h"
#include "least_bytes.h"
#include "pty_program.h"
#include "realistic_keys.h"

namespace {

using veltrano::bench::PtyProgram;
using veltrano::bench::split_keys;

// Keys in batches, in-process: the keys of one batch are all waiting at once.
class Batches : public veltrano::KeySource {
 public:
  void add(const std::string& bytes) {
    veltrano::KeyDecoder decoder(true);
    std::deque<veltrano::Key> keys;
    decoder.feed(bytes, keys);
    decoder.flush(keys);
    batches_.push_back(keys);
  }
  veltrano::Key wait_key() override {
    if (current_.empty()) {
      if (batches_.empty()) throw veltrano::ProgramExit{0};
      current_ = batches_.front();
      batches_.pop_front();
    }
    return *poll_key();
  }
  std::optional<veltrano::Key> poll_key() override {
    if (current_.empty()) return std::nullopt;
    const veltrano::Key key = current_.front();
    current_.pop_front();
    return key;
  }
  bool key_waiting() override { return !current_.empty(); }
  void discard_waiting_keys() override { current_.clear(); }

 private:
  std::deque<std::deque<veltrano::Key>> batches_;
  std::deque<veltrano::Key> current_;
};

// The least bytes of the last update only.
class LastUpdate : public veltrano::Display {
 public:
  void show(const veltrano::Screen& now, const veltrano::Screen* before) override {
    least = veltrano::bench::least_bytes(before, now, shape_);
  }
  void ring_bell() override {}
  size_t least = 0;

 private:
  std::optional<veltrano::CursorShape> shape_;
};

// The least bytes from the screen before `paste` to the one after it.
size_t least_for_paste(const std::string& before, const std::string& paste) {
  Batches keys;
  for (const std::string& k : split_keys(before)) keys.add(k);
  keys.add(paste);
  LastUpdate display;
  veltrano::Console console(keys, display, [](std::chrono::milliseconds) {});
  try {
    veltrano::Calculator(console).run();
  } catch (const veltrano::ProgramExit&) {
  }
  return display.least;
}

// Whole rounds of the realistic keys, at least `count` keys, then two values
// typed in: the last screen is not the first one.
std::string paste_of(size_t count) {
  const std::string last = "3.75\r260\r";
  std::string paste;
  while (split_keys(paste + last).size() < count) paste += veltrano::bench::realistic_round();
  return paste + last;
}

struct Pasted {
  size_t bytes;
  double cpu_seconds;
};

// The unit question answered, then `paste` as a terminal pastes it: all at
// once, as fast as the program takes it.
Pasted pasted(const char* program, const std::string& paste) {
  PtyProgram run({program}, "xterm-256color");
  run.drain(400);
  run.send("i\r");
  const size_t bytes = run.stream(paste, 4096) + run.drain(300).size();
  run.send("\x1b");
  return {bytes, run.finish().cpu_seconds};
}

struct PerKey {
  double ours_us;
  double echoed_us;
};

// `keys` typed one at a time into both programs, a key to one and then the
// same key to the other, each sent once the answer to the one before has
// come: each program's CPU per key over the typing alone, both measured over
// the same moments of the shared machine.
PerKey typed_one_at_a_time(const char* program, const char* echo,
                           const std::vector<std::string>& keys) {
  PtyProgram ours({program}, "xterm-256color");
  PtyProgram echoed({echo}, "xterm-256color");
  ours.drain(400);
  echoed.drain(400);
  ours.send("i\r1");  // into the lap time's answer
  const long long ours_before = ours.cpu_ns();
  const long long echoed_before = echoed.cpu_ns();
  for (const std::string& k : keys) {
    ours.send_and_wait(k);
    echoed.send_and_wait(k);
  }
  const double ours_ns = static_cast<double>(ours.cpu_ns() - ours_before);
  const double echoed_ns = static_cast<double>(echoed.cpu_ns() - echoed_before);
  ours.send("\x15\r\x1b");  // the answer emptied and taken, and ESC
  echoed.send("\x1b");
  ours.finish();
  echoed.finish();
  const double n = static_cast<double>(keys.size());
  return {ours_ns / 1e3 / n, echoed_ns / 1e3 / n};
}

// The instructions the program runs, from valgrind's callgrind, with `keys`
// typed one at a time into an answer: the same for the same build and keys,
// however busy the machine is. -1 when callgrind cannot say.
long long instructions_typing(const char* program, const std::vector<std::string>& keys) {
  const std::string out = "/tmp/veltrano-callgrind-" + std::to_string(getpid());
  {
    PtyProgram run(
        {"/usr/bin/valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=" + out, program},
        "xterm-256color");
    run.drain(3000);  // valgrind's own start is slow
    run.send("i\r1", 1000);
    for (const std::string& k : keys) run.send_and_wait(k);
    run.send("\x15\r\x1b", 1000);
    run.finish();
  }
  long long total = -1;
  std::ifstream profile(out);
  for (std::string line; std::getline(profile, line);)
    if (line.rfind("summary: ", 0) == 0) total = std::stoll(line.substr(9));
  std::remove(out.c_str());
  return total;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void pin_to_this_processor() {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
}

}  // namespace

int main(int argc, char** argv) {
  veltrano::bench::usage_unless(argc == 3 || argc == 4, argv[0],
                                "PATH-TO-VELTRANO PATH-TO-ECHO-KEYS [PATH-TO-CURSES-KEYS]");
  const char* program = argv[1];
  const char* echo = argv[2];
  const char* curses = argc == 4 ? argv[3] : nullptr;

  // A paste of 10,000 keys at the menu: entries, calculations, tables, pages.
  const std::string paste = paste_of(10'000);
  const size_t keys = split_keys(paste).size();
  const size_t least = least_for_paste("i\r", paste);
  Pasted best{0, 1e9};
  double empty = 1e9;
  for (int i = 0; i < 3; ++i) {
    const Pasted p = pasted(program, paste);
    if (p.cpu_seconds < best.cpu_seconds) best = p;
    empty = std::min(empty, pasted(program, "").cpu_seconds);
  }
  std::printf(
      "| a paste of %zu keys at the menu: bytes to the terminal / least for its last screen | %zu "
      "/ "
      "%zu = %.2fx |\n",
      keys, best.bytes, least, static_cast<double>(best.bytes) / static_cast<double>(least));
  std::printf("| CPU per key of that paste in a terminal | %.2f us |\n",
              (best.cpu_seconds - empty) / static_cast<double>(keys) * 1e6);

  // A digit and Backspace, again and again, typed into an answer one at a time
  // into both programs in turn, on one processor (with the bench itself), so
  // neither pays a wake-up from another processor that the other does not.
  // The shared machine's speed drifts by more than the difference between the
  // two, so each round makes one ratio, and the median of the rounds is the
  // figure.
  pin_to_this_processor();
  constexpr int kDigits = 1000;
  constexpr int kRounds = 5;
  std::vector<std::string> digits;
  for (int i = 0; i < kDigits; ++i) digits.push_back(i % 2 == 0 ? "1" : "\x7f");
  std::vector<double> ours, echoed, ratios;
  for (int i = 0; i < kRounds; ++i) {
    const PerKey cost = typed_one_at_a_time(program, echo, digits);
    ours.push_back(cost.ours_us);
    echoed.push_back(cost.echoed_us);
    ratios.push_back(cost.ours_us / cost.echoed_us);
  }
  const auto [fewest, most] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf(
      "| CPU per key typed one at a time in a terminal (a digit, Backspace) / a program that only "
      "echoes it, typed in turns (median of %d rounds; least, most) | %.1f / %.1f us = %.2fx "
      "(%.2fx, %.2fx) |\n",
      kRounds, median(ours), median(echoed), median(ratios), *fewest, *most);

  // The same keys counted in instructions: the program's own work for a key,
  // which the CPU time above shows only through the machine's noise.
  // Beside it the echo program and a minimal curses program, the same keys.
  if (access("/usr/bin/valgrind", X_OK) == 0) {
    const auto per_key = [&](const char* typing) {
      const long long typed = instructions_typing(typing, digits);
      const long long none = instructions_typing(typing, {});
      return typed > 0 && none > 0 ? std::to_string((typed - none + kDigits / 2) / kDigits)
                                   : std::string("?");
    };
    std::string anchors = per_key(echo);
    if (curses != nullptr) anchors += " / " + per_key(curses);
    std::printf(
        "| instructions per key typed one at a time in a terminal (a digit, Backspace; "
        "valgrind's callgrind) / the echo program%s | %s / %s |\n",
        curses != nullptr ? " / a minimal curses program" : "", per_key(program).c_str(),
        anchors.c_str());
  }
  return 0;
}
