#include "report/stream_write.h"

#include <cerrno>
#include <cstring>

#include "report/descriptor_write.h"

namespace veltrano {

std::string write_whole(std::FILE* out, std::string_view text, const char* name) {
  errno = 0;
  // What the stream holds goes first; the text goes straight to its descriptor,
  // which another program may have left non-blocking: stdio gives up there.
  if (std::fflush(out) == 0 && write_waiting(::fileno(out), text, -1)) return {};
  return std::string("writing ") + name + ": " + std::strerror(errno);
}

void say(std::string_view message) {
  std::string line = "veltrano: ";
  line += message;
  line += '\n';
  write_whole(stderr, line, "standard error");
}

}  // namespace veltrano
