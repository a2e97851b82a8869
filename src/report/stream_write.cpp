/*
 * Flushes even after a short write, and checks the flush too, because buffered output may fail
 * only when it is really sent.
 */
#include "report/stream_write.h"

#include <cerrno>
#include <cstring>

namespace veltrano {

std::string write_whole(std::FILE* out, std::string_view text, const char* name) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fflush(out) == 0 && written) return {};
  return std::string("writing ") + name + ": " + std::strerror(errno);
}

}  // namespace veltrano
