#include "headless/headless.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "report/stream_write.h"
#include "screen/screen_text.h"

namespace veltrano {

namespace {

using std::chrono::steady_clock;

class SystemInputCalls : public InputCalls {
 public:
  ssize_t read(int fd, std::span<char> buffer) override {
    return ::read(fd, buffer.data(), buffer.size());
  }
  int poll_input(int fd, int timeout_ms) override {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeout_ms);
  }
};

// For poll(): none below 0, and a part of one counts as a whole.
int milliseconds_until(steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
  return static_cast<int>(
      std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, std::numeric_limits<int>::max()));
}

}  // namespace

InputCalls& system_input_calls() {
  static SystemInputCalls calls;  // no state: one serves every input
  return calls;
}

bool HeadlessInput::wait_readable(std::optional<std::chrono::milliseconds> timeout) {
  const std::optional<steady_clock::time_point> deadline =
      timeout ? std::optional(steady_clock::now() + *timeout) : std::nullopt;
  for (;;) {
    // A signal cuts the wait short: what is left of the time is waited again.
    const int ready = calls_.poll_input(fd_, deadline ? milliseconds_until(*deadline) : -1);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;  // the read says what failed
  }
}

InputRead HeadlessInput::read(std::span<char> buffer,
                              std::optional<std::chrono::milliseconds> timeout) {
  if (timeout && !wait_readable(timeout)) return {InputRead::kNothing};
  for (;;) {
    const ssize_t n = calls_.read(fd_, buffer);
    if (n > 0) return {InputRead::kBytes, static_cast<size_t>(n)};
    if (n == 0) return {InputRead::kEnded};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      throw std::system_error(errno, std::generic_category(), "reading " + source_);
    // Standard input left non-blocking: nothing yet is not the end.
    if (!wait_readable(timeout)) return {InputRead::kNothing};
  }
}

std::string print_screen(const Screen& screen) {
  return write_whole(stdout, screen_text(screen), "standard output");
}

}  // namespace veltrano
