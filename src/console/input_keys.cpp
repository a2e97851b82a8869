#include "console/input_keys.h"

#include <string_view>
#include <utility>

#include "console/program_exit.h"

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
  while (keys_.empty()) {
    if (ended_) throw ProgramExit{0};
    read_more(std::nullopt);
  }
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

bool InputKeys::key_waiting() {
  while (keys_.empty() && !ended_ && read_more(milliseconds(0))) {
  }
  return !keys_.empty();
}

void InputKeys::discard_waiting_keys() {
  keys_.clear();
  while (!ended_ && read_more(milliseconds(0))) keys_.clear();
}

bool InputKeys::read_more(std::optional<milliseconds> timeout) {
  const bool changed = take(input_.read(buffer_, timeout));
  if (decoder_.pending()) finish_sequence();
  return changed;
}

void InputKeys::finish_sequence() {
  const std::optional<milliseconds> timeout = input_.sequence_timeout();
  while (decoder_.pending() && !ended_) {
    if (timeout && timeout->count() == 0) break;
    // One byte at a time: what comes after the sequence waits for its turn, so a
    // script cannot pile up keys by ending every read inside a sequence.
    const InputRead read = input_.read(std::span(buffer_, 1), timeout);
    if (read.kind == InputRead::kNothing) break;  // a pause: what is open was typed as it stands
    take(read);  // a resize is redrawn, and the rest of the sequence may still come
  }
  decoder_.flush(keys_);
}

bool InputKeys::take(InputRead read) {
  switch (read.kind) {
    case InputRead::kBytes:
      decoder_.feed(std::string_view(buffer_, read.size), keys_);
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
