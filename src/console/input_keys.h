// The one queue of decoded keys, whatever front end the bytes come from.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "console/byte_input.h"
#include "console/key_decoder.h"
#include "console/key_source.h"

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
  // One read of at most `timeout`; false when nothing came in time.
  bool read_more(std::optional<std::chrono::milliseconds> timeout);
  // An ESC or a character cut in two: waits for its rest as long as the input says.
  void finish_sequence();
  // True when the read changed anything (bytes, the end, a resize).
  bool take(InputRead read);

  ByteInput& input_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool ended_ = false;
  std::function<void()> redraw_;
  char buffer_[4096];
};

}  // namespace veltrano
