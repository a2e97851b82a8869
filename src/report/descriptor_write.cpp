#include "report/descriptor_write.h"

#include <unistd.h>

#include <cerrno>

namespace veltrano {

namespace {

class SystemDescriptorCalls final : public DescriptorCalls {
 public:
  ssize_t write(int fd, std::string_view bytes) override {
    return ::write(fd, bytes.data(), bytes.size());
  }
  int poll(pollfd& output, int timeout_ms) override { return ::poll(&output, 1, timeout_ms); }
  Clock::time_point now() override { return Clock::now(); }
};

// Made before the program runs (no guard a signal handler could meet half set).
constinit SystemDescriptorCalls system_calls;

}  // namespace

DescriptorCalls& system_descriptor_calls() { return system_calls; }

bool write_waiting(int fd, std::string_view bytes, int wait_ms, DescriptorCalls& calls) {
  using std::chrono::milliseconds;
  const bool limited = wait_ms > 0;
  const DescriptorCalls::Clock::time_point deadline =
      limited ? calls.now() + milliseconds(wait_ms) : DescriptorCalls::Clock::time_point{};
  while (!bytes.empty()) {
    const ssize_t n = calls.write(fd, bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || wait_ms == 0) return false;
    int timeout_ms = -1;
    if (limited) {
      // The time left, rounded up: a wait cut to 0 would spin.
      const auto left = deadline - calls.now();
      if (left <= DescriptorCalls::Clock::duration::zero()) return false;
      timeout_ms = static_cast<int>((left + milliseconds(1) - DescriptorCalls::Clock::duration(1)) /
                                    milliseconds(1));
    }
    pollfd output{fd, POLLOUT, 0};
    // Interrupted, the wait goes on for the time left.
    if (calls.poll(output, timeout_ms) < 0 && errno != EINTR) return false;
  }
  return true;
}

}  // namespace veltrano
