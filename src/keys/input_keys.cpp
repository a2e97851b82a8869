#include "keys/input_keys.h"

#include <string_view>
#include <utility>

#include "keys/program_exit.h"

namespace veltrano {

using std::chrono::milliseconds;

InputKeys::InputKeys(ByteInput& input, KeyDecoder decoder)
    : input_(input), decoder_(std::move(decoder)) {
  // Input with timing (a terminal, the page's whole key events) tells Alt and a
  // key from ESC and then the key; a script cannot.
  decoder_.set_escape_then_byte(input_.sequence_timeout() ? EscapeThenByte::kAltChord
                                                          : EscapeThenByte::kTwoKeys);
}

Key InputKeys::wait_key() {
  while (!fill(std::nullopt))
    if (ended_) throw ProgramExit{0};
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<Key> InputKeys::poll_key() {
  if (!key_waiting()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

bool InputKeys::key_waiting() { return fill(milliseconds(0)); }

void InputKeys::discard_waiting_keys() {
  // What was read is waiting too. It still goes through the decoder, so that
  // a sequence the discard cuts does not type its rest later.
  for (;;) {
    decoder_.feed(std::string_view(buffer_ + next_, end_ - next_), keys_);
    next_ = end_ = 0;
    keys_.clear();
    if (ended_) return;
    if (decoder_.pending()) {
      finish_sequence();
    } else if (!read_more(milliseconds(0))) {
      keys_.clear();
      return;
    }
  }
}

bool InputKeys::fill(std::optional<milliseconds> timeout) {
  while (keys_.empty()) {
    if (next_ < end_) {
      next_ += decoder_.feed_until_key(std::string_view(buffer_ + next_, end_ - next_), keys_);
    } else if (ended_) {
      return false;
    } else if (decoder_.pending()) {
      finish_sequence();
    } else if (!read_more(timeout)) {
      return false;
    }
  }
  return true;
}

void InputKeys::finish_sequence() {
  const std::optional<milliseconds> timeout = input_.sequence_timeout();
  // A whole read, not a byte: what comes after the sequence is decoded only as
  // its keys are taken.
  if (timeout && timeout->count() == 0) {
    decoder_.flush(keys_);
  } else if (!read_more(timeout)) {
    decoder_.flush(keys_);  // a pause: what is open was typed as it stands
  }
  // A resize is redrawn, and the rest of the sequence may still come.
}

bool InputKeys::take(InputRead read) {
  switch (read.kind) {
    case InputRead::kBytes:
      next_ = 0;
      end_ = read.size;
      return true;
    case InputRead::kNothing:
      return false;
    case InputRead::kEnded:
      ended_ = true;
      decoder_.flush(keys_);
      return true;
    case InputRead::kResized:
      if (redraw_) redraw_();
      return true;
  }
  return false;
}

}  // namespace veltrano
