// A libtinfo.so.6 that never answers, for the terminal tests: when loaded it
// writes the pid of the process that loaded it to the file named by
// VELTRANO_STUCK_TINFO_MARK, then loops for ever or, with
// VELTRANO_STUCK_TINFO=stop, stops itself (again after each continue); with
// VELTRANO_STUCK_TINFO=garble it writes a byte that begins no reply to every
// pipe the process writes to, and ends.
#include <fcntl.h>
#include <sys/stat.h>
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
  if (how != nullptr && std::strcmp(how, "garble") == 0) {
    for (int fd = STDERR_FILENO + 1; fd < 256; ++fd) {
      struct stat status {};
      if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) &&
          (fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY && write(fd, "?", 1) != 1)
        _exit(1);
    }
    _exit(0);
  }
  const bool stop = how != nullptr && std::strcmp(how, "stop") == 0;
  for (volatile bool looping = true; looping;)
    if (stop) raise(SIGSTOP);
}

}  // namespace
