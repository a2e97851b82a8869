/*
 * Both forms share write_waiting and differ in the limit they pass, the bounded one making the
 * descriptor non-blocking meanwhile.
 */
#include "term/terminal_write.h"

#include <fcntl.h>

#include "report/descriptor_write.h"

namespace veltrano {

bool write_all(int fd, std::string_view bytes) { return write_waiting(fd, bytes, -1); }

bool write_within(int fd, std::string_view bytes, int wait_ms) {
  const int flags = ::fcntl(fd, F_GETFL);
  const bool set = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (set) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  // A negative wait becomes 0, as -1 would wait without limit.
  const bool written = write_waiting(fd, bytes, wait_ms < 0 ? 0 : wait_ms);
  if (set) ::fcntl(fd, F_SETFL, flags);
  return written;
}

}  // namespace veltrano
