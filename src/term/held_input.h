// Bytes typed while the terminal is too small to show the program: kept, up to
// a bound, as the reads that brought them, for when it is large enough again.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "keys/byte_input.h"

namespace veltrano {

class HeldInput {
 public:
  using Clock = std::chrono::steady_clock;
  // An answer holds 255 characters and the menu takes one key at a time: 4 KiB
  // keeps several answers typed ahead, and a paste into a small window cannot
  // grow the program.
  static constexpr size_t kMostHeld = 4096;

  // One read's bytes, arrived at `at`; what passes the bound is dropped.
  void hold(std::string_view bytes, Clock::time_point at);
  bool empty() const { return pieces_.empty(); }

  // The held reads one at a time, as they arrived. A read with a timeout gets
  // nothing when the next one arrived longer than that after the one given
  // last, as it would have then: ESC and a key typed apart stay two keys.
  InputRead give(std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout);

 private:
  struct Piece {
    std::string bytes;
    Clock::time_point at;
  };
  std::deque<Piece> pieces_;
  size_t size_ = 0;
  std::optional<Clock::time_point> last_given_;
};

}  // namespace veltrano
