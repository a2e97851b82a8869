#include "term/stream_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "console/program_exit.h"

namespace veltrano {

Key StreamKeySource::wait_key() {
  while (keys_.empty()) {
    if (ended_) throw ProgramExit{0};
    read_input(true);
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<Key> StreamKeySource::poll_key() {
  if (!key_waiting()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

bool StreamKeySource::key_waiting() {
  if (keys_.empty() && !ended_ && readable_now()) read_input(false);
  return !keys_.empty();
}

void StreamKeySource::discard_waiting_keys() {
  while (!ended_ && readable_now()) read_input(false);
  keys_.clear();
}

bool StreamKeySource::readable_now() const {
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

void StreamKeySource::read_input(bool block) {
  char buffer[4096];
  for (;;) {
    if (!block && !decoder_.pending() && !readable_now()) return;
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // end of input, or an error that will not go away
      ended_ = true;
      decoder_.flush(keys_);
      return;
    }
    decoder_.feed(std::string_view(buffer, static_cast<size_t>(n)), keys_);
    if (!decoder_.pending()) return;
    block = true;  // an ESC or a character cut in two: its rest is on the way
  }
}

}  // namespace veltrano
