/*
 * Reads key bytes from the page by polling first, then suspending the program at most once for
 * input and polling again.
 */
#include "page_input.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>

// clang-format off
EM_JS(int, page_take_key, (char* buffer, int size), {
  return VeltranoPage.take(buffer, size);
});
EM_ASYNC_JS(void, page_wait_key, (int timeout_ms), {
  await VeltranoPage.wait(timeout_ms);
});
// clang-format on

namespace veltrano {

InputRead PageInput::read(std::span<char> buffer,
                          std::optional<std::chrono::milliseconds> timeout) {
  const int size = static_cast<int>(std::min<size_t>(buffer.size(), INT_MAX));
  int taken = page_take_key(buffer.data(), size);
  // An empty timeout also compares unequal to zero, so it waits, passing -1; a zero timeout only
  // polls. Negative timeouts are clamped to 0.
  if (taken == 0 && timeout != std::chrono::milliseconds(0)) {
    const long long wait_ms = timeout ? std::clamp<long long>(timeout->count(), 0, INT_MAX) : -1;
    page_wait_key(static_cast<int>(wait_ms));
    taken = page_take_key(buffer.data(), size);
  }
  if (taken == 0) return InputRead{InputRead::kNothing};
  return InputRead{InputRead::kBytes, static_cast<size_t>(taken)};
}

}  // namespace veltrano
