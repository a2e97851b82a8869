// The one queue of decoded keys, whatever front end the bytes come from.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "keys/byte_input.h"
#include "keys/key_decoder.h"
#include "keys/key_source.h"

namespace veltrano {

class InputKeys : public KeySource {
 public:
  InputKeys(ByteInput& input, KeyDecoder decoder);

  // Called when the display needs the whole screen again.
  void on_resize(std::function<void()> redraw) { redraw_ = std::move(redraw); }

  // Throws ProgramExit{0} once the input has ended and every key is delivered.
  Key wait_key() override;
  std::optional<Key> poll_key() override;
  bool key_waiting() override;
  // Keys are dropped as they are decoded, so no input can make the queue grow.
  void discard_waiting_keys() override;

 private:
  // Makes a key wait if one comes within `timeout` (forever when none): the
  // bytes already read are decoded first, and only up to the next whole key.
  bool fill(std::optional<std::chrono::milliseconds> timeout);
  // One read of at most `timeout`; false when nothing came in time.
  bool read_more(std::optional<std::chrono::milliseconds> timeout) {
    return take(input_.read(buffer_, timeout));
  }
  // An ESC or a character cut in two at the end of what was read: one more
  // read, as long as the input says its rest may take; after a pause what is
  // open was typed as it stands.
  void finish_sequence();
  // True when the read changed anything (bytes, the end, a resize).
  bool take(InputRead read);

  ByteInput& input_;
  KeyDecoder decoder_;
  // At most the keys one byte completes: bytes are decoded as keys are taken,
  // so no input, however long or however its sequences are cut, makes it grow.
  std::deque<Key> keys_;
  bool ended_ = false;
  std::function<void()> redraw_;
  // A whole read at a time, whatever the bytes; [next_, end_) not decoded yet.
  char buffer_[4096];
  size_t next_ = 0;
  size_t end_ = 0;
};

}  // namespace veltrano
