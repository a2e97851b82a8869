/*
 * Reads input bytes from a descriptor, optionally with a time limit, and prints a screen as text.
 */
#include "term/headless.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "console/screen_text.h"

namespace veltrano {

InputRead HeadlessInput::read(std::span<char> buffer,
                              std::optional<std::chrono::milliseconds> timeout) {
  if (timeout) {
    // A poll interrupted by a signal returns -1 and counts as nothing, just like a timeout.
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout->count())) <= 0) return {InputRead::kNothing};
  }
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n > 0) return {InputRead::kBytes, static_cast<size_t>(n)};
    if (n < 0 && errno == EINTR) continue;
    return {InputRead::kEnded};  // end of input, or an error that will not go away
  }
}

bool print_screen(const Screen& screen) {
  const std::string text = screen_text(screen);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Output is buffered, so a failed write may only show at the flush.
  return std::fflush(stdout) == 0;
}

}  // namespace veltrano
