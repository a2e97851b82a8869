/*
 * Queues bursts of input with their arrival times and replays them in order, judging timeouts by
 * the recorded gaps.
 */
#include "term/held_input.h"

namespace veltrano {

void HeldInput::hold(std::string_view bytes, Clock::time_point at) {
  // size_ never passes kMostHeld, so the subtraction cannot wrap: with 4090 held, ten new bytes
  // keep six.
  bytes = bytes.substr(0, kMostHeld - size_);
  if (bytes.empty()) return;
  pieces_.push_back({std::string(bytes), at});
  size_ += bytes.size();
}

InputRead HeldInput::give(std::span<char> buffer,
                          std::optional<std::chrono::milliseconds> timeout) {
  if (pieces_.empty()) return {InputRead::kNothing};
  Piece& next = pieces_.front();
  if (timeout && last_given_ && next.at - *last_given_ > *timeout) {
    last_given_.reset();  // the pause is told once; the next read gets the piece
    return {InputRead::kNothing};
  }
  const size_t size = next.bytes.copy(buffer.data(), buffer.size());
  next.bytes.erase(0, size);
  size_ -= size;
  // What a small buffer leaves of a piece has this same time, so no pause falls inside it.
  last_given_ = next.at;
  if (next.bytes.empty()) pieces_.pop_front();
  return {InputRead::kBytes, size};
}

}  // namespace veltrano
