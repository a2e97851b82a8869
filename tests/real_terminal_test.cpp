#include "term/real_terminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "keys/input_keys.h"
#include "keys/program_exit.h"

namespace veltrano {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Clock = TerminalIo::Clock;

// One system call the wait makes, and what it gives.
struct Step {
  const char* call;  // "read", "look" (ppoll without waiting) or "wait" (poll_keyboard)
  ssize_t value;     // a read's byte count is that of `bytes`
  int error = 0;
  std::string bytes = {};
  TerminalEvents then = {};       // a signal that came during the call
  short revents = POLLIN;         // a poll's answer
  microseconds later{0};          // how long the call took
  TerminalIo::Size size_after{};  // the window's size after it (rows 0: unchanged)
};

Step bytes(std::string typed) {
  const auto n = static_cast<ssize_t>(typed.size());
  return {"read", n, 0, std::move(typed)};
}
Step read_fails(int error, TerminalEvents then = {}) { return {"read", -1, error, {}, then}; }
Step read_ends() { return {"read", 0}; }
Step ready(const char* call = "wait") { return {call, 1}; }
Step none(const char* call = "wait") { return {call, 0}; }
Step poll_fails(int error, TerminalEvents then = {}) { return {"wait", -1, error, {}, then}; }
constexpr TerminalEvents kResize{true, false};
constexpr TerminalEvents kResume{false, true};

// The system as a script: each call takes the next step, and says what it
// was asked (a poll its timeout) in `calls`.
class ScriptedIo final : public TerminalIo {
 public:
  explicit ScriptedIo(std::vector<Step> steps = {}) : steps_(steps.begin(), steps.end()) {}

  void add(std::vector<Step> steps) { steps_.insert(steps_.end(), steps.begin(), steps.end()); }
  void signal(TerminalEvents events) {
    events_.resized = events_.resized || events.resized;
    events_.resumed = events_.resumed || events.resumed;
  }
  void pass(microseconds time) { now_ += time; }

  Result read(std::span<char> buffer) override {
    const Step step = next("read");
    const size_t n = step.bytes.copy(buffer.data(), buffer.size());
    return {step.value > 0 ? static_cast<ssize_t>(n) : step.value, step.error};
  }
  Result look(pollfd& keyboard, const timespec& no_time) override {
    return poll("look " + duration(&no_time), keyboard);
  }
  Result wait(pollfd& keyboard, const timespec* timeout) override {
    return poll("wait " + duration(timeout), keyboard);
  }
  void begin_waiting() override { ++waits_; }
  void end_waiting() override { --waits_; }
  bool events_pending() override { return events_.resized || events_.resumed; }
  TerminalEvents take_events() override { return std::exchange(events_, {}); }
  std::optional<Size> size() override { return size_; }
  bool write(std::string_view bytes) override {
    written_ += bytes;
    return true;
  }
  void write_now(std::string_view bytes) override { written_ += bytes; }
  Clock::time_point now() override { return now_; }

  std::string calls() const { return calls_; }
  std::string take_written() { return std::exchange(written_, {}); }
  bool all_taken() const { return steps_.empty(); }
  void resize(Size size) { size_ = size; }
  void set_size(std::optional<Size> size) { size_ = size; }

 private:
  static std::string duration(const timespec* t) {
    if (t == nullptr) return "forever";
    return std::to_string(t->tv_sec) + "s+" + std::to_string(t->tv_nsec) + "ns";
  }
  Step next(const std::string& call) {
    calls_ += (calls_.empty() ? "" : ", ") + call;
    if (waits_ != 1) ADD_FAILURE() << call << " outside a wait";
    if (steps_.empty() || call.rfind(steps_.front().call, 0) != 0) {
      ADD_FAILURE() << "unscripted " << call;
      return {"read", -1, EIO};  // ends the program, so the test ends
    }
    Step step = steps_.front();
    steps_.pop_front();
    signal(step.then);
    now_ += step.later;
    if (step.size_after.rows > 0) size_ = step.size_after;
    return step;
  }
  Result poll(const std::string& call, pollfd& keyboard) {
    const Step step = next(call);
    keyboard.revents = step.value > 0 ? step.revents : 0;
    return {step.value, step.error};
  }

  std::deque<Step> steps_;
  std::string calls_;
  std::string written_;
  TerminalEvents events_;
  Clock::time_point now_{};
  std::optional<Size> size_ = Size{25, 80};
  int waits_ = 0;
};

// A terminal as its entry describes it; drawing needs no more than a clear
// here, so the terminfo library is not needed to fill strings in.
TerminalDescription description() {
  TerminalDescription d;
  d.drawing.clear = "<clear>";
  return d;
}

// What one read gave: its bytes, "-" for nothing, "resized", or "exit N".
std::string outcome(RealTerminal& terminal, std::optional<milliseconds> timeout,
                    size_t buffer_size = 16) {
  std::string buffer(buffer_size, '\0');
  try {
    const InputRead read = terminal.read(buffer, timeout);
    switch (read.kind) {
      case InputRead::kBytes:
        return buffer.substr(0, read.size);
      case InputRead::kNothing:
        return "-";
      case InputRead::kEnded:
        return "ended";
      case InputRead::kResized:
        return "resized";
    }
  } catch (const ProgramExit& exit) {
    return "exit " + std::to_string(exit.status);
  }
  return "?";
}

struct WaitCase {
  const char* name;
  std::optional<milliseconds> timeout;
  std::vector<Step> steps;
  const char* calls;  // what the wait asked of the system, in order
  const char* gives;
};

// Every way through one wait for input, a step at a time.
TEST(RealTerminal, EveryWayThroughTheWait) {
  const auto forever = std::nullopt;
  const WaitCase cases[] = {
      {"a key, waited for by the read itself", forever, {bytes("a")}, "read", "a"},
      {"a signal during the read, no event",
       forever,
       {read_fails(EINTR), bytes("b")},
       "read, read",
       "b"},
      {"a resize during the read", forever, {read_fails(EINTR, kResize)}, "read", "resized"},
      {"a continue during the read", forever, {read_fails(EINTR, kResume)}, "read", "resized"},
      {"the read cut short by a resize (the keyboard made non-blocking)",
       forever,
       {read_fails(EAGAIN, kResize)},
       "read",
       "resized"},
      {"a keyboard left non-blocking by another program is waited on",
       forever,
       {read_fails(EAGAIN), ready(), bytes("c")},
       "read, wait forever, read",
       "c"},
      {"...and a signal during that wait",
       forever,
       {read_fails(EAGAIN), poll_fails(EINTR), read_fails(EAGAIN), ready(), bytes("d")},
       "read, wait forever, read, wait forever, read",
       "d"},
      {"...and a resize during it",
       forever,
       {read_fails(EAGAIN), poll_fails(EINTR, kResize)},
       "read, wait forever",
       "resized"},
      {"...and its key taken by another reader first",
       forever,
       {read_fails(EAGAIN), ready(), read_fails(EAGAIN), read_fails(EAGAIN), ready(), bytes("e")},
       "read, wait forever, read, read, wait forever, read",
       "e"},
      {"the end of input", forever, {read_ends()}, "read", "exit 1"},
      {"a failed read", forever, {read_fails(EIO)}, "read", "exit 1"},
      {"a failed read, cut short by an event meanwhile",
       forever,
       {read_fails(EIO, kResize)},
       "read",
       "exit 1"},
      {"a failed wait",
       forever,
       {read_fails(EAGAIN), poll_fails(EBADF)},
       "read, wait forever",
       "exit 1"},
      {"a keyboard closed under the wait",
       forever,
       {read_fails(EAGAIN), {"wait", 1, 0, {}, {}, POLLNVAL}},
       "read, wait forever",
       "exit 1"},
      {"a hang-up after the wait",
       forever,
       {read_fails(EAGAIN), ready(), read_ends()},
       "read, wait forever, read",
       "exit 1"},
      {"the sequence timeout", milliseconds(25), {none()}, "wait 0s+25000000ns", "-"},
      {"a key within it", milliseconds(25), {ready(), bytes("f")}, "wait 0s+25000000ns, read", "f"},
      {"a second and a half: whole seconds apart",
       milliseconds(1500),
       {none()},
       "wait 1s+500000000ns",
       "-"},
      {"the last millisecond of a second", milliseconds(999), {none()}, "wait 0s+999000000ns", "-"},
      {"a look that does not wait", milliseconds(0), {none("look")}, "look 0s+0ns", "-"},
      {"a key waiting at a look",
       milliseconds(0),
       {ready("look"), bytes("g")},
       "look 0s+0ns, read",
       "g"},
      {"a signal during a timed wait",
       milliseconds(25),
       {poll_fails(EINTR), none()},
       "wait 0s+25000000ns, wait 0s+25000000ns",
       "-"},
      {"a resize during a timed wait",
       milliseconds(25),
       {poll_fails(EINTR, kResize)},
       "wait 0s+25000000ns",
       "resized"},
      {"a signal during the read after a timed wait",
       milliseconds(25),
       {ready(), read_fails(EINTR), none()},
       "wait 0s+25000000ns, read, wait 0s+25000000ns",
       "-"},
      {"a key taken by another reader after a timed wait",
       milliseconds(25),
       {ready(), read_fails(EAGAIN), none()},
       "wait 0s+25000000ns, read, wait 0s+25000000ns",
       "-"},
      {"the end of input after a timed wait",
       milliseconds(25),
       {ready(), read_ends()},
       "wait 0s+25000000ns, read",
       "exit 1"},
      {"a failed read after a timed wait",
       milliseconds(25),
       {ready(), read_fails(EIO)},
       "wait 0s+25000000ns, read",
       "exit 1"},
      {"a failed timed wait",
       milliseconds(25),
       {poll_fails(ENOMEM)},
       "wait 0s+25000000ns",
       "exit 1"},
  };
  for (const WaitCase& c : cases) {
    ScriptedIo io(c.steps);
    RealTerminal terminal(io, description(), {}, false);
    EXPECT_EQ(outcome(terminal, c.timeout), c.gives) << c.name;
    EXPECT_EQ(io.calls(), c.calls) << c.name;
    EXPECT_TRUE(io.all_taken()) << c.name;
  }
}

// An event that came before the wait is taken at once: nothing is read.
TEST(RealTerminal, AnEventBeforeTheWaitIsTakenWithoutAnyCall) {
  for (const TerminalEvents event : {kResize, kResume}) {
    for (const std::optional<milliseconds> timeout :
         {std::optional<milliseconds>{}, std::optional(milliseconds(25))}) {
      ScriptedIo io;
      RealTerminal terminal(io, description(), {}, false);
      io.signal(event);
      EXPECT_EQ(outcome(terminal, timeout), "resized");
      EXPECT_EQ(io.calls(), "");
    }
  }
}

// A look for more keys right after a read that emptied the input is answered
// from that read for 500 us; a read that filled the buffer may have left more.
TEST(RealTerminal, ALookJustAfterAReadThatEmptiedTheInputNeedsNoCall) {
  const struct {
    size_t typed;
    microseconds after;
    bool looks;
  } cases[] = {
      {1, microseconds(0), false},
      {1, microseconds(499), false},
      {1, microseconds(500), true},  // the first moment more can have come
      {16, microseconds(0), true},   // the buffer filled
  };
  for (const auto& c : cases) {
    ScriptedIo io({bytes(std::string(c.typed, 'k'))});
    RealTerminal terminal(io, description(), {}, false);
    EXPECT_EQ(outcome(terminal, std::nullopt), std::string(c.typed, 'k'));
    io.pass(c.after);
    if (c.looks) io.add({none("look")});
    EXPECT_EQ(outcome(terminal, milliseconds(0)), "-");
    EXPECT_EQ(io.calls(), c.looks ? "read, look 0s+0ns" : "read") << c.after.count();
    // A wait that waits always asks.
    io.add({none()});
    EXPECT_EQ(outcome(terminal, milliseconds(25)), "-");
  }
}

// Only a look that does not wait is answered so: the escape timeout's wait
// right after a lone ESC waits, and the rest of the key's sequence, which
// came in the next read, still joins it (the key, not a plain Escape).
TEST(RealTerminal, TheEscapeTimeoutWaitsEvenRightAfterARead) {
  ScriptedIo io({bytes("\x1b"), ready(), bytes("[A")});
  RealTerminal terminal(io, description(), {}, false);
  InputKeys keys(terminal, terminal.key_decoder());
  EXPECT_EQ(keys.wait_key(), kKeyUp);
  EXPECT_EQ(io.calls(), "read, wait 0s+25000000ns, read");
  EXPECT_TRUE(io.all_taken());
}

// Each event gives one redraw: a continue one of everything (the screen was
// the user's), a resize to the same size one over what is shown; then none.
TEST(RealTerminal, EachEventRedrawsOnceAndAContinueRedrawsEverything) {
  Screen now;
  now.write("x");
  for (const TerminalEvents event : {kResize, kResume}) {
    ScriptedIo io;
    RealTerminal terminal(io, description(), {}, false);
    terminal.show(now, nullptr);
    EXPECT_NE(io.take_written().find("<clear>"), std::string::npos);
    io.signal(event);
    EXPECT_EQ(outcome(terminal, std::nullopt), "resized");
    io.add({none()});
    EXPECT_EQ(outcome(terminal, milliseconds(25)), "-") << "one event, one redraw";
    terminal.show(now, &now);
    EXPECT_EQ(io.take_written().find("<clear>") != std::string::npos, event.resumed)
        << event.resumed;
  }
}

// Keys typed ahead of the program come through the user's modes: the Enters
// among them read as Enter, keys read after them as the keyboard sends them.
TEST(RealTerminal, KeysTypedAheadAreReadAsTyped) {
  termios cooked{};
  cooked.c_iflag = ICRNL;
  ScriptedIo io({bytes("i\n3.7"), bytes("5\n2\n")});
  RealTerminal terminal(io, description(), TypedAhead(cooked, 7), false);
  EXPECT_EQ(outcome(terminal, std::nullopt), "i\r3.7");
  EXPECT_EQ(outcome(terminal, std::nullopt), "5\r2\n") << "Ctrl-J typed afterwards stays Ctrl-J";
}

// A terminal too small: the size is said, what is typed kept with its times
// until it is large enough again, and Ctrl-C among it ends the program.
TEST(RealTerminal, KeysTypedWhileTooSmallKeepTheirPauses) {
  const struct {
    microseconds pause;
    std::vector<std::string> reads;
  } cases[] = {
      {milliseconds(24), {"\x1b", "4"}},
      {milliseconds(25), {"\x1b", "4"}},  // the escape timeout: still one sequence
      {milliseconds(25) + microseconds(1), {"\x1b", "-", "4"}},
  };
  for (const auto& c : cases) {
    ScriptedIo io({bytes("\x1b"), {"read", 1, 0, "4", kResize, POLLIN, c.pause, {25, 80}}});
    io.resize({24, 79});
    RealTerminal terminal(io, description(), {}, false);
    EXPECT_EQ(outcome(terminal, std::nullopt), "resized");
    std::vector<std::string> reads;
    for (int i = 0; i < 3 && reads.size() < c.reads.size(); ++i)
      reads.push_back(outcome(terminal, RealTerminal::kEscapeTimeout));
    EXPECT_EQ(reads, c.reads) << c.pause.count();
    EXPECT_EQ(io.calls(), "read, read");
  }
  ScriptedIo io({bytes("12\x03")});
  io.resize({24, 79});
  RealTerminal terminal(io, description(), {}, false);
  EXPECT_EQ(outcome(terminal, std::nullopt), "exit 0");
}

// What the entry says is handed in: its bell, its own strings for keys, and
// its size where the window tells none (or a side of 0, which is no size);
// drawing shows a size too small.
TEST(RealTerminal, TheEntryIsHandedIn) {
  TerminalDescription d = description();
  d.bell = "<bel>";
  d.keys = {{"\x1bOw", kKeyF1 + 4}, {"\x1b[3~", kKeyHome}};
  using Size = TerminalIo::Size;
  const struct {
    std::optional<Size> window;
    int lines;
    int columns;
    bool too_small;
  } cases[] = {
      {std::nullopt, 25, 80, false}, {std::nullopt, 24, 80, false},
      {std::nullopt, 23, 80, true},  {std::nullopt, 25, 79, true},
      {std::nullopt, 0, 0, false},  // nor the entry: 80x25
      {Size{25, 0}, 24, 80, false},  {Size{0, 80}, 24, 80, false},
      {Size{0, 0}, 23, 80, true},    {Size{30, 100}, 23, 79, false},
      {Size{24, 79}, 25, 80, true},
  };
  for (const auto& c : cases) {
    ScriptedIo io;
    io.set_size(c.window);
    d.lines = c.lines;
    d.columns = c.columns;
    RealTerminal terminal(io, d, {}, false);
    terminal.show(Screen(), nullptr);
    EXPECT_EQ(io.take_written().find("Veltrano needs") != std::string::npos, c.too_small)
        << c.lines << "x" << c.columns << " window " << (c.window ? c.window->columns : -1);
    terminal.ring_bell();
    terminal.show(Screen(), nullptr);
    EXPECT_EQ(io.take_written().rfind("<bel>", 0), 0u);
  }
  ScriptedIo io;
  RealTerminal terminal(io, d, {}, false);
  KeyDecoder decoder = terminal.key_decoder();
  std::deque<Key> keys;
  decoder.feed("\x1bOw\x1b[3~\x1b[2~", keys);
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()),
            (std::vector<Key>{kKeyF1 + 4, kKeyHome, kKeyIns}))
      << "the entry's own strings first, then the built-in ones";
}

// Bells go out before the program waits, and those of a burst in one write.
TEST(RealTerminal, BellsRingBeforeTheWait) {
  ScriptedIo io({none()});
  RealTerminal terminal(io, description(), {}, false);
  terminal.ring_bell();
  terminal.ring_bell();
  EXPECT_EQ(outcome(terminal, milliseconds(25)), "-");
  EXPECT_EQ(io.take_written(), "\a\a");
}

}  // namespace
}  // namespace veltrano
