#include "term/held_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

using std::chrono::milliseconds;
using Clock = HeldInput::Clock;

// What the reads give, one entry per read: its bytes, or "-" for nothing.
std::vector<std::string> give_all(HeldInput& held, std::optional<milliseconds> timeout,
                                  size_t buffer_size = 4096) {
  std::vector<std::string> reads;
  std::string buffer(buffer_size, '\0');
  while (!held.empty()) {
    const InputRead read = held.give(buffer, timeout);
    reads.push_back(read.kind == InputRead::kBytes ? buffer.substr(0, read.size) : "-");
  }
  return reads;
}

// Keys typed while the terminal was too small come back as the reads that
// brought them, with the pauses between them: a read that waits for the rest
// of a sequence gets nothing across a pause longer than it waits.
TEST(HeldInput, ReadsComeBackWithTheirPauses) {
  struct Case {
    std::optional<milliseconds> timeout;
    std::vector<std::string> reads;
  };
  const Clock::time_point start{};
  const Case cases[] = {
      {milliseconds(25), {"\x1b", "-", "4", "-", "5\r"}},  // the sequence timeout
      {std::nullopt, {"\x1b", "4", "5\r"}},                // waiting for any key
      {milliseconds(0), {"\x1b", "-", "4", "-", "5\r"}},   // a look for a waiting key
      {milliseconds(500), {"\x1b", "4", "5\r"}},
  };
  for (const Case& c : cases) {
    HeldInput held;
    held.hold("\x1b", start);
    held.hold("4", start + milliseconds(300));
    held.hold("5\r", start + milliseconds(600));
    EXPECT_EQ(give_all(held, c.timeout), c.reads) << (c.timeout ? c.timeout->count() : -1);
  }
}

TEST(HeldInput, NothingHeldIsNothingToRead) {
  HeldInput held;
  char buffer[16];
  EXPECT_EQ(held.give(buffer, std::nullopt).kind, InputRead::kNothing);
  EXPECT_TRUE(held.empty());
}

// A read too large for the buffer comes in parts, with no pause between them.
TEST(HeldInput, APieceLargerThanTheBufferComesInParts) {
  HeldInput held;
  held.hold("\x1b[1;5D", Clock::time_point{});
  EXPECT_EQ(give_all(held, milliseconds(25), 4), (std::vector<std::string>{"\x1b[1;", "5D"}));
}

// Up to 4 KiB is kept, in arrival order; what comes beyond is dropped, also
// when it comes in one large read.
TEST(HeldInput, KeepsTheFirstFourKibibytes) {
  for (const size_t piece : {size_t{1}, size_t{1000}, size_t{5000}}) {
    HeldInput held;
    std::string typed;
    for (size_t i = 0; typed.size() < 6000; ++i) {
      const std::string bytes(piece, static_cast<char>('a' + i % 26));
      held.hold(bytes, Clock::time_point{});
      typed += bytes;
    }
    std::string given;
    for (const std::string& read : give_all(held, std::nullopt)) given += read;
    EXPECT_EQ(given, typed.substr(0, HeldInput::kMostHeld)) << piece;
    held.hold("x", Clock::time_point{});  // room again once given
    EXPECT_EQ(give_all(held, std::nullopt), std::vector<std::string>{"x"}) << piece;
  }
}

// A pause of exactly the timeout is no pause (a read waiting that long would
// still have had the key); one a moment longer is.
TEST(HeldInput, APauseOfExactlyTheTimeoutIsNone) {
  const milliseconds timeout(25);
  const struct {
    Clock::duration pause;
    std::vector<std::string> reads;
  } cases[] = {
      {timeout - milliseconds(1), {"\x1b", "4"}},
      {timeout - Clock::duration(1), {"\x1b", "4"}},
      {timeout, {"\x1b", "4"}},
      {timeout + Clock::duration(1), {"\x1b", "-", "4"}},
      {timeout + milliseconds(1), {"\x1b", "-", "4"}},
  };
  for (const auto& c : cases) {
    HeldInput held;
    held.hold("\x1b", Clock::time_point{});
    held.hold("4", Clock::time_point{} + c.pause);
    EXPECT_EQ(give_all(held, timeout), c.reads) << c.pause.count();
  }
}

}  // namespace
}  // namespace veltrano
