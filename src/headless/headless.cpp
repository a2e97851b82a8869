#include "headless/headless.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "report/stream_write.h"
#include "screen/screen_text.h"

namespace veltrano {

namespace {

// Whether `fd` has something to read (or its end) within `timeout`, forever when none.
bool wait_readable(int fd, std::optional<std::chrono::milliseconds> timeout) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, timeout ? static_cast<int>(timeout->count()) : -1) > 0;
}

}  // namespace

InputRead HeadlessInput::read(std::span<char> buffer,
                              std::optional<std::chrono::milliseconds> timeout) {
  if (timeout && !wait_readable(fd_, timeout)) return {InputRead::kNothing};
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n > 0) return {InputRead::kBytes, static_cast<size_t>(n)};
    if (n == 0) return {InputRead::kEnded};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      throw std::system_error(errno, std::generic_category(), "reading standard input");
    // Standard input left non-blocking: nothing yet is not the end.
    if (!wait_readable(fd_, timeout)) return {InputRead::kNothing};
  }
}

std::string print_screen(const Screen& screen) {
  return write_whole(stdout, screen_text(screen), "standard output");
}

}  // namespace veltrano
