// The one loop that writes to a file descriptor: short writes, interruptions
// and an output another program left non-blocking. It uses only write(),
// poll() and the monotonic clock, so a signal handler may call it.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <string_view>

namespace veltrano {

// The calls the loop makes: the program's are the system's own, a test's a
// script, so that every way through a wait can be taken in process. Each
// fails as the system call does: -1, and errno says why.
class DescriptorCalls {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ssize_t write(int fd, std::string_view bytes) = 0;
  virtual int poll(pollfd& output, int timeout_ms) = 0;
  virtual Clock::time_point now() = 0;

 protected:
  ~DescriptorCalls() = default;
};

// The system's own; usable from a signal handler.
DescriptorCalls& system_descriptor_calls();

// Writes `bytes`, waiting for room on an output left non-blocking (poll for
// POLLOUT, never a spin): forever when `wait_ms` is negative, not at all when
// 0, else until one deadline `wait_ms` after the call, each wait for the time
// left. False when something was not written: the output failed (errno says
// why) or the time ran out.
bool write_waiting(int fd, std::string_view bytes, int wait_ms,
                   DescriptorCalls& calls = system_descriptor_calls());

}  // namespace veltrano
