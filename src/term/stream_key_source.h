// Keys read as bytes from a file descriptor that is not a terminal: how the
// program is scripted.
#pragma once

#include <deque>
#include <optional>

#include "console/key_decoder.h"
#include "console/key_source.h"

namespace veltrano {

class StreamKeySource : public KeySource {
 public:
  StreamKeySource(int fd, bool utf8) : fd_(fd), decoder_(utf8) {}

  // Throws ProgramExit{0} once the input has run out.
  Key wait_key() override;
  std::optional<Key> poll_key() override;
  bool key_waiting() override;
  void discard_waiting_keys() override;

 private:
  // Reads what is there (blocking when asked to) and decodes it. An ESC at the
  // end of what was read waits for the byte after it: the input is a script,
  // so there is no typing speed to time.
  void read_input(bool block);
  bool readable_now() const;

  int fd_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool ended_ = false;
};

}  // namespace veltrano
