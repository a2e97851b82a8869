#include "console/input_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/program_exit.h"

namespace veltrano {
namespace {

using std::chrono::milliseconds;

// Reads handed out one by one; nothing when they run out (or the end, if asked).
class FakeInput : public ByteInput {
 public:
  explicit FakeInput(std::optional<milliseconds> sequence_timeout)
      : sequence_timeout_(sequence_timeout) {}
  void bytes(std::string text) { reads_.push_back({InputRead::kBytes, std::move(text)}); }
  void event(InputRead::Kind kind) { reads_.push_back({kind, {}}); }
  InputRead read(std::span<char> buffer, std::optional<milliseconds>) override {
    if (reads_.empty()) return {ends_ ? InputRead::kEnded : InputRead::kNothing};
    Read& next = reads_.front();
    const InputRead::Kind kind = next.kind;
    const size_t size = next.text.copy(buffer.data(), buffer.size());
    next.text.erase(0, size);  // what did not fit comes with the next read
    if (next.text.empty()) reads_.pop_front();
    return {kind, size};
  }
  size_t reads_left() const { return reads_.size(); }
  std::optional<milliseconds> sequence_timeout() const override { return sequence_timeout_; }
  bool ends_ = true;

 private:
  struct Read {
    InputRead::Kind kind;
    std::string text;
  };
  std::deque<Read> reads_;
  std::optional<milliseconds> sequence_timeout_;
};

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
    std::vector<Key> got;
    while (auto key = keys.poll_key()) got.push_back(*key);
    EXPECT_EQ(got, c.keys);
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

}  // namespace
}  // namespace veltrano
