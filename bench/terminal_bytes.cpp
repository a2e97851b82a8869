// Bytes the program sends to a real terminal (a pseudo-terminal with
// TERM=xterm-256color), each update beside the fewest bytes that would show it,
// and the CPU it uses while it waits for a key.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// Sums user and system time, fields 14 and 15 of the process's stat line, in clock ticks. The
// result is a running total since the process began, so a caller takes the difference of two
// readings.
long cpu_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program name in field 2 stands in parentheses and may itself hold spaces or parentheses,
  // so the split starts after the last ')'. Skipping ") " makes the first word read field 3, which
  // is why the count starts at 3.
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

// The same keys run in-process, one at a time: the least bytes of the update
// each key brings (0 where it brings none).
class OneKeyAtATime : public veltrano::KeySource {
 public:
  // Each string is fed and flushed by itself, so its decoded keys form one group, even where it
  // decodes to several. Groups and strings thus share one numbering.
  explicit OneKeyAtATime(const std::vector<std::string>& keys) {
    veltrano::KeyDecoder decoder(true);
    for (const std::string& k : keys) {
      std::deque<veltrano::Key> decoded;
      decoder.feed(k, decoded);
      decoder.flush(decoded);
      keys_.push_back(decoded);
    }
  }
  // Moves on to the next group and counts it before returning its first key, so an update shown
  // afterwards is booked to that key. With no group left, ProgramExit ends the run.
  veltrano::Key wait_key() override {
    if (keys_.empty()) throw veltrano::ProgramExit{0};
    current_ = keys_.front();
    keys_.pop_front();
    ++taken_;
    return next();
  }
  std::optional<veltrano::Key> poll_key() override {
    if (current_.empty()) return std::nullopt;
    return next();
  }
  // Only the rest of the current group counts as waiting. Later groups stay hidden, so the
  // calculator never sees them as typed ahead.
  bool key_waiting() override { return !current_.empty(); }
  void discard_waiting_keys() override { current_.clear(); }
  size_t taken() const { return taken_; }

 private:
  veltrano::Key next() {
    const veltrano::Key key = current_.front();
    current_.pop_front();
    return key;
  }
  std::deque<std::deque<veltrano::Key>> keys_;
  std::deque<veltrano::Key> current_;
  size_t taken_ = 0;
};

// Books the least bytes of each update under the number of keys taken so far. It holds a reference
// to the key source, which must outlive it.
class LeastBytesDisplay : public veltrano::Display {
 public:
  explicit LeastBytesDisplay(const OneKeyAtATime& keys) : keys_(keys) {}
  void show(const veltrano::Screen& now, const veltrano::Screen* before) override {
    // Keys that brought no update leave gaps, which the resize fills with zeros.
    if (per_key_.size() <= keys_.taken()) per_key_.resize(keys_.taken() + 1);
    // Added rather than assigned, because one key may bring several updates.
    per_key_[keys_.taken()] += veltrano::bench::least_bytes(before, now, shape_);
  }
  void ring_bell() override {}
  // Index 0: before the first key (the first draw); index k: after key k.
  const std::vector<size_t>& per_key() const { return per_key_; }

 private:
  const OneKeyAtATime& keys_;
  std::vector<size_t> per_key_;
  std::optional<veltrano::CursorShape> shape_;
};

std::vector<size_t> least_per_key(const std::vector<std::string>& keys) {
  OneKeyAtATime source(keys);
  LeastBytesDisplay display(source);
  // The pause callback does nothing, so the in-process run does not sleep there.
  veltrano::Console console(source, display, [](std::chrono::milliseconds) {});
  try {
    veltrano::Calculator(console).run();
  } catch (const veltrano::ProgramExit&) {
  }
  std::vector<size_t> least = display.per_key();
  // The display's list ends at the last key that drew something. Padding it to one entry per key
  // plus the first draw keeps least[k + 1] in range for every k.
  least.resize(keys.size() + 1);
  if (std::getenv("VELTRANO_BENCH_DEBUG"))
    for (size_t i = 0; i < least.size(); ++i) std::fprintf(stderr, "%zu: %zu\n", i, least[i]);
  return least;
}

}  // namespace

int main(int argc, char** argv) {
  veltrano::bench::usage_unless(argc == 2, argv[0]);
  bool ok = true;
  {
    PtyProgram program({argv[1]}, "xterm-256color");
    const size_t question = program.drain().size();
    // Two keys go in one send, so their bytes are compared with least[1] + least[2].
    const size_t first_draw = program.send("i\r").size();
    const size_t unchanged = program.send("0").size();
    program.send("2");
    const size_t digit = program.send("6").size();
    program.send("0");
    const size_t changed = program.send("\r").size();
    const long before = cpu_ticks(program.pid());
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long idle = cpu_ticks(program.pid()) - before;
    program.send("\x1b");
    // finish() stands before && so that it runs even when ok is already false.
    ok = program.finish().ok && ok;
    // These must be the keys sent above, in the same order, since the indexes below depend on it:
    // 0 is key 3, 6 is key 5 and the last Enter is key 7.
    const std::vector<size_t> least = least_per_key(veltrano::bench::split_keys("i\r0260\r\x1b"));
    std::printf("| bytes to the terminal: first draw (the unit question) / least | %zu / %zu |\n",
                question, least[0]);
    std::printf("| bytes to the terminal: main screen after answering it / least | %zu / %zu |\n",
                first_draw, least[1] + least[2]);
    std::printf(
        "| bytes to the terminal: main screen redrawn unchanged (key 0) / least | %zu / %zu |\n",
        unchanged, least[3]);
    std::printf("| bytes to the terminal: one typed digit / least | %zu / %zu |\n", digit,
                least[5]);
    std::printf(
        "| bytes to the terminal: one changed value (Enter after 60 at key 2) / least | %zu / %zu "
        "|\n",
        changed, least[7]);
    std::printf("| CPU ticks while idle for 5 s in a terminal | %ld |\n", idle);
  }
  {
    // One realistic round, key by key, every update against its least bytes.
    const std::vector<std::string> keys =
        veltrano::bench::split_keys("i\r" + veltrano::bench::realistic_round() + "\x1b");
    const std::vector<size_t> least = least_per_key(keys);
    PtyProgram program({argv[1]}, "xterm-256color");
    size_t sent = program.drain().size();
    size_t updates = least[0] > 0;
    size_t least_total = least[0];
    // keys[k] pairs with least[k + 1], as index 0 is the first draw.
    for (size_t k = 0; k + 1 < keys.size(); ++k) {  // all but the final ESC
      const size_t bytes = program.send(keys[k]).size();
      if (std::getenv("VELTRANO_BENCH_DEBUG"))
        std::fprintf(stderr, "key %zu %s: %zu / %zu\n", k, keys[k].c_str(), bytes, least[k + 1]);
      sent += bytes;
      least_total += least[k + 1];
      // An update is counted where the least is above zero, while sent also takes in bytes the
      // program wrote for a key that changed nothing.
      updates += least[k + 1] > 0;
    }
    // ESC is sent outside the loop, so the bytes of leaving enter neither total.
    program.send(keys.back());
    ok = program.finish().ok && ok;
    std::printf(
        "| bytes to the terminal: a realistic session of %zu keys, %zu updates / least | %zu / %zu "
        "= %.2fx |\n",
        keys.size(), updates, sent, least_total,
        static_cast<double>(sent) / static_cast<double>(least_total));
  }
  return ok ? 0 : 1;
}
