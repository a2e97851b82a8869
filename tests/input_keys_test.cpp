#include "keys/input_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "keys/program_exit.h"
#include "term/real_terminal.h"

namespace veltrano {
namespace {

using std::chrono::milliseconds;

// Reads handed out one by one, each at the time it arrives on the input's own
// clock: a read with a timeout that ends before the next arrival brings
// nothing. Nothing when they run out (or the end, if asked).
class FakeInput : public ByteInput {
 public:
  explicit FakeInput(std::optional<milliseconds> sequence_timeout)
      : sequence_timeout_(sequence_timeout) {}
  void bytes(std::string text, milliseconds at = milliseconds(0)) {
    reads_.push_back({InputRead::kBytes, std::move(text), at});
  }
  void event(InputRead::Kind kind) { reads_.push_back({kind, {}, now_}); }
  InputRead read(std::span<char> buffer, std::optional<milliseconds> timeout) override {
    smallest_buffer_ = std::min(smallest_buffer_, buffer.size());
    if (reads_.empty()) return {ends_ ? InputRead::kEnded : InputRead::kNothing};
    Read& next = reads_.front();
    if (timeout && next.at > now_ + *timeout) {
      now_ += *timeout;
      return {InputRead::kNothing};
    }
    now_ = std::max(now_, next.at);
    const InputRead::Kind kind = next.kind;
    const size_t size = next.text.copy(buffer.data(), buffer.size());
    next.text.erase(0, size);  // what did not fit comes with the next read
    if (next.text.empty()) reads_.pop_front();
    return {kind, size};
  }
  size_t reads_left() const { return reads_.size(); }
  size_t smallest_buffer() const { return smallest_buffer_; }
  std::optional<milliseconds> sequence_timeout() const override { return sequence_timeout_; }
  bool ends_ = true;

 private:
  struct Read {
    InputRead::Kind kind;
    std::string text;
    milliseconds at;
  };
  std::deque<Read> reads_;
  std::optional<milliseconds> sequence_timeout_;
  milliseconds now_{0};
  size_t smallest_buffer_ = SIZE_MAX;
};

// Every key until the input ends, waiting for each.
std::vector<Key> all_keys(InputKeys& keys) {
  std::vector<Key> got;
  try {
    for (;;) got.push_back(keys.wait_key());
  } catch (const ProgramExit&) {
  }
  return got;
}

// Reads from a terminal: the milliseconds each arrives at, and its bytes.
using TimedReads = std::vector<std::pair<int, std::string>>;

// The reads, and the keys they are.
struct TimedCase {
  TimedReads reads;
  std::vector<Key> keys;
};

// Every key of `reads`, with that escape timeout.
std::vector<Key> keys_of(const TimedReads& reads, milliseconds sequence_timeout) {
  FakeInput input(sequence_timeout);
  for (const auto& [at, bytes] : reads) input.bytes(bytes, milliseconds(at));
  InputKeys keys(input, KeyDecoder(true));
  return all_keys(keys);
}

TEST(InputKeys, DeliversEveryKeyBeforeTheEnd) {
  FakeInput input(std::nullopt);
  input.bytes("ab");
  InputKeys keys(input, KeyDecoder(true));
  EXPECT_EQ(keys.wait_key(), 'a');
  EXPECT_EQ(keys.wait_key(), 'b');
  EXPECT_THROW(keys.wait_key(), ProgramExit);
}

TEST(InputKeys, ASequenceSplitAcrossReadsIsOneKey) {
  FakeInput input(milliseconds(25));
  input.bytes("\x1b[");
  input.bytes("D");
  InputKeys keys(input, KeyDecoder(true));
  EXPECT_EQ(keys.wait_key(), kKeyLeft);
}

TEST(InputKeys, AnEscapeThatPausesIsTheEscapeKey) {
  FakeInput input(milliseconds(25));
  input.ends_ = false;
  input.bytes("\x1b");
  InputKeys keys(input, KeyDecoder(true));
  EXPECT_EQ(keys.poll_key(), kEscape);
  EXPECT_EQ(keys.poll_key(), std::nullopt);
}

TEST(InputKeys, ReadsHoldingWholeKeysNeverWaitForMore) {
  FakeInput input(milliseconds(0));
  input.bytes("\x1b");
  input.bytes("[D");  // a later key: must not join the ESC before it
  InputKeys keys(input, KeyDecoder(true));
  EXPECT_EQ(keys.wait_key(), kEscape);
  EXPECT_EQ(keys.wait_key(), '[');
  EXPECT_EQ(keys.wait_key(), 'D');
}

TEST(InputKeys, AResizeRedrawsAndLosesNoKey) {
  FakeInput input(std::nullopt);
  input.bytes("1");
  input.event(InputRead::kResized);
  input.bytes("2");
  InputKeys keys(input, KeyDecoder(true));
  int redraws = 0;
  keys.on_resize([&] { ++redraws; });
  EXPECT_EQ(keys.wait_key(), '1');
  EXPECT_EQ(keys.wait_key(), '2');
  EXPECT_EQ(redraws, 1);
}

TEST(InputKeys, AResizeInsideASequenceWaitsForItsRest) {
  FakeInput input(milliseconds(25));
  input.bytes("\x1b");
  input.event(InputRead::kResized);
  input.bytes("[D");
  InputKeys keys(input, KeyDecoder(true));
  int redraws = 0;
  keys.on_resize([&] { ++redraws; });
  EXPECT_EQ(keys.wait_key(), kKeyLeft);  // not ESC (which quits at the menu), then [ and D
  EXPECT_EQ(redraws, 1);
}

TEST(InputKeys, AltChordsWhereTheInputHasTiming) {
  struct Case {
    std::optional<milliseconds> sequence_timeout;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {milliseconds(25), {kKeyAlt}},   // a terminal
      {milliseconds(0), {kKeyAlt}},    // the page's whole key events
      {std::nullopt, {kEscape, 'x'}},  // a script
  };
  for (const Case& c : cases) {
    FakeInput input(c.sequence_timeout);
    input.bytes("\x1bx");
    InputKeys keys(input, KeyDecoder(true));
    EXPECT_EQ(all_keys(keys), c.keys);
  }
}

TEST(InputKeys, DiscardDropsWhatIsWaitingAndNothingLater) {
  FakeInput input(std::nullopt);
  input.ends_ = false;
  input.bytes("123");
  input.bytes("456");
  InputKeys keys(input, KeyDecoder(true));
  EXPECT_TRUE(keys.key_waiting());
  keys.discard_waiting_keys();
  EXPECT_FALSE(keys.key_waiting());
  input.bytes("7");
  EXPECT_EQ(keys.poll_key(), '7');
}

// A script whose every read ends inside a sequence: finishing one must not take
// in the rest of the script, or its keys pile up without bound.
TEST(InputKeys, FinishingASequenceReadsNoFurther) {
  FakeInput input(std::nullopt);
  for (int i = 0; i < 100; ++i) input.bytes(std::string(4095, 'x') + "\x1b");
  InputKeys keys(input, KeyDecoder(true));
  EXPECT_EQ(keys.wait_key(), 'x');
  EXPECT_GE(input.reads_left(), 98u);
}

// A break in a long script: the keys are dropped as they are read.
TEST(InputKeys, DiscardingDropsTheWholeWaitingScript) {
  FakeInput input(std::nullopt);
  for (int i = 0; i < 100; ++i) input.bytes(std::string(4096, 'x'));
  input.ends_ = true;
  InputKeys keys(input, KeyDecoder(true));
  keys.discard_waiting_keys();
  EXPECT_EQ(input.reads_left(), 0u);
  EXPECT_THROW(keys.wait_key(), ProgramExit);
}

// A terminal: the rest of a sequence within the escape timeout makes one key;
// after a pause, what was open was typed as it stands.
TEST(InputKeys, TheSequenceTimeoutSplitsKeysWrittenApart) {
  const TimedCase cases[] = {
      {{{0, "\x1b"}, {10, "x"}}, {kKeyAlt}},
      {{{0, "\x1b"}, {40, "x"}}, {kEscape, 'x'}},
      {{{0, "\x1b["}, {10, "A"}}, {kKeyUp}},
      {{{0, "\x1b["}, {40, "A"}}, {kKeyAlt, 'A'}},      // Alt-[, then A
      {{{0, "\x1b"}, {20, "["}, {40, "A"}}, {kKeyUp}},  // each gap within the timeout
      {{{0, "\x1b"}, {20, "["}, {60, "A"}}, {kKeyAlt, 'A'}},
      {{{0, "\xc3"}, {10, "\xa9"}}, {0x82}},
      {{{0, "\xc3"}, {40, "\xa9"}}, {kKeyUnknown, kKeyUnknown}},
      {{{0, "\x1b]11;rgb:0/0/0"}, {10, "\x1b\\"}, {20, "1"}}, {'1'}},
      {{{0, "\x1b]"}, {40, "1"}}, {kKeyAlt, '1'}},  // Alt-], then 1
      {{{0, "\x1b"}, {40, "\x1b"}, {80, "1"}}, {kEscape, kEscape, '1'}},
  };
  for (const TimedCase& c : cases)
    EXPECT_EQ(keys_of(c.reads, milliseconds(25)), c.keys) << testing::PrintToString(c.reads);
}

// The terminal's own escape timeout: a key's bytes split across packets a
// few milliseconds apart are still one key, and keys typed apart are not.
TEST(InputKeys, TheTerminalsEscapeTimeoutJoinsASplitKeyOnly) {
  const TimedCase cases[] = {
      {{{0, "\x1b["}, {10, "D"}}, {kKeyLeft}},
      {{{0, "\x1b"}, {10, "[D"}}, {kKeyLeft}},
      {{{0, "\x1b"}, {10, "x"}}, {kKeyAlt}},
      {{{0, "\xc3"}, {10, "\xa9"}}, {0x82}},
      {{{0, "\x1b"}, {300, "[D"}}, {kEscape, '[', 'D'}},  // ESC, then [ and D typed
  };
  for (const TimedCase& c : cases)
    EXPECT_EQ(keys_of(c.reads, RealTerminal::kEscapeTimeout), c.keys)
        << testing::PrintToString(c.reads);
}

// Input that keeps a sequence open (ESC after ESC, ESC O or ESC [ repeated,
// UTF-8 lead bytes without their rest) is read in bursts all the same, and
// decoded only as keys are taken: what is read ahead of them stays bounded,
// and no key is lost.
TEST(InputKeys, OpenSequenceFloodsAreReadInBurstsAndLoseNoKey) {
  const std::string units[] = {"\x1b", "\x1bO", "\x1b[", "\xc3", "\x1b\x1b[A", "\x1b[1;"};
  constexpr int kReads = 64;
  constexpr size_t kReadSize = 4096;
  for (const std::optional<milliseconds> timeout :
       {std::optional<milliseconds>(), std::optional(milliseconds(25))}) {
    for (const std::string& unit : units) {
      const std::string label = testing::PrintToString(unit) + (timeout ? " timed" : " script");
      std::string read;
      while (read.size() + unit.size() <= kReadSize) read += unit;
      FakeInput input(timeout);
      for (int i = 0; i < kReads; ++i) input.bytes(read);
      InputKeys keys(input, KeyDecoder(true));
      for (int i = 0; i < 10; ++i) keys.wait_key();
      EXPECT_GE(input.reads_left(), kReads - 1u) << label << ": read far ahead of the keys taken";
      size_t count = 10;
      while (keys.key_waiting()) {
        keys.wait_key();
        ++count;
      }
      EXPECT_EQ(input.smallest_buffer(), kReadSize) << label << ": every read a burst";
      // The keys of the whole flood decoded at once, as no pause split it.
      KeyDecoder whole(true);
      whole.set_escape_then_byte(timeout ? EscapeThenByte::kAltChord : EscapeThenByte::kTwoKeys);
      std::deque<Key> expected;
      size_t expected_count = 0;
      for (int i = 0; i < kReads; ++i) {
        whole.feed(read, expected);
        expected_count += expected.size();
        expected.clear();
      }
      whole.flush(expected);
      EXPECT_EQ(count, expected_count + expected.size()) << label;
    }
  }
}

// Looking for a waiting key goes on past a read that brought none: a resize,
// or bytes that are no key (a lone paste marker, a mouse report, a focus report).
TEST(InputKeys, AReadThatBringsNoKeyIsNotTheLastLook) {
  const std::string no_keys[] = {"\x1b[200~", "\x1b[201~", "\x1b[M !!", "\x1b[I", "\x1b]0;title\a"};
  for (const std::optional<milliseconds> timeout :
       {std::optional<milliseconds>(), std::optional(milliseconds(25))}) {
    {
      FakeInput input(timeout);
      input.ends_ = false;
      input.event(InputRead::kResized);
      input.bytes("1");
      InputKeys keys(input, KeyDecoder(true));
      int redraws = 0;
      keys.on_resize([&] { ++redraws; });
      EXPECT_TRUE(keys.key_waiting()) << "after a resize";
      EXPECT_EQ(keys.poll_key(), '1');
      EXPECT_EQ(redraws, 1);
    }
    for (const std::string& bytes : no_keys) {
      FakeInput input(timeout);
      input.ends_ = false;
      input.bytes(bytes);
      input.bytes("1");
      InputKeys keys(input, KeyDecoder(true));
      EXPECT_TRUE(keys.key_waiting()) << testing::PrintToString(bytes);
      EXPECT_EQ(keys.poll_key(), '1') << testing::PrintToString(bytes);
    }
  }
}

}  // namespace
}  // namespace veltrano
