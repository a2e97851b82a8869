// The one loop that writes to a file descriptor: short writes, interruptions
// and an output another program left non-blocking. It uses only write() and
// poll(), so a signal handler may call it.
#pragma once

#include <string_view>

namespace veltrano {

// Writes `bytes`, waiting for room on an output left non-blocking (poll for
// POLLOUT, never a spin) at most `wait_ms` each time, forever when negative,
// not at all when 0. False when something was not written: the output failed
// (errno says why) or the wait ran out.
bool write_waiting(int fd, std::string_view bytes, int wait_ms);

}  // namespace veltrano
