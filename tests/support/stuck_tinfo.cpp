// A libtinfo.so.6 that never answers, for the terminal tests: when loaded it
// writes the pid of the process that loaded it to the file named by
// VELTRANO_STUCK_TINFO_MARK, then loops for ever or, with
// VELTRANO_STUCK_TINFO=stop, stops itself (again after each continue).
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[gnu::constructor]] void never_answer() {
  if (const char* mark = std::getenv("VELTRANO_STUCK_TINFO_MARK")) {
    const std::string pid = std::to_string(getpid());
    const int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0 && write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size())) close(fd);
  }
  const char* how = std::getenv("VELTRANO_STUCK_TINFO");
  const bool stop = how != nullptr && std::strcmp(how, "stop") == 0;
  for (volatile bool looping = true; looping;)
    if (stop) raise(SIGSTOP);
}

}  // namespace
