#include "report/descriptor_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace veltrano {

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
      if (ready > 0 || (ready < 0 && errno == EINTR && wait_ms < 0)) continue;
    }
    return false;
  }
  return true;
}

}  // namespace veltrano
