/*
 * Sends bytes through one shared loop; write_within makes the descriptor non-blocking around it,
 * so a full terminal shows up as EAGAIN and poll() can limit the wait.
 */
#include "term/terminal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace veltrano {

namespace {

// Waits on a full terminal at most `wait_ms`, forever when it is negative.
bool write_waiting(int fd, std::string_view bytes, int wait_ms) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_ms != 0) {
      pollfd p{fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, wait_ms);
      // With a limit, an interrupted wait gives up: polling again would start the whole wait_ms
      // afresh.
      if (ready > 0 || (ready < 0 && errno == EINTR && wait_ms < 0)) continue;
    }
    return false;
  }
  return true;
}

}  // namespace

bool write_all(int fd, std::string_view bytes) { return write_waiting(fd, bytes, -1); }

bool write_within(int fd, std::string_view bytes, int wait_ms) {
  const int flags = ::fcntl(fd, F_GETFL);
  const bool set = flags >= 0 && (flags & O_NONBLOCK) == 0;
  // The flag sits on the open file description, which other processes may share, hence the reset
  // below.
  if (set) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  // Negative means forever to the loop, so here it becomes 0, no waiting.
  const bool written = write_waiting(fd, bytes, wait_ms < 0 ? 0 : wait_ms);
  if (set) ::fcntl(fd, F_SETFL, flags);
  return written;
}

}  // namespace veltrano
