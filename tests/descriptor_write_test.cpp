#include "report/descriptor_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace veltrano {
namespace {

// A pipe whose writing end another program left non-blocking, already full.
class FullPipe : public ::testing::Test {
 protected:
  FullPipe() {
    EXPECT_EQ(pipe(ends_), 0);
    fcntl(ends_[1], F_SETFL, fcntl(ends_[1], F_GETFL) | O_NONBLOCK);
    const std::string fill(4096, '#');
    for (ssize_t n = 0; (n = write(ends_[1], fill.data(), fill.size())) > 0;)
      filled_ += static_cast<size_t>(n);
  }
  ~FullPipe() override {
    if (ends_[0] >= 0) close(ends_[0]);
    close(ends_[1]);
  }
  // Everything in the pipe after the fill, once the writing end is closed.
  std::string drained() {
    std::string out;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(ends_[0], buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<size_t>(n));
    return out.substr(filled_);
  }

  int ends_[2] = {-1, -1};
  size_t filled_ = 0;
};

// Waits until the thread `tid` of this process sleeps, here only in the wait
// for room (ten seconds at most: under an emulator its state is not seen).
void wait_until_asleep(pid_t tid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t after_name = all.rfind(") ");
    if (after_name != std::string::npos && all[after_name + 2] == 'S') return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST_F(FullPipe, NoWaitOrAWaitThatRunsOutGivesUp) {
  EXPECT_FALSE(write_waiting(ends_[1], "x", 0));
  EXPECT_FALSE(write_waiting(ends_[1], "x", 10));
  close(ends_[1]);
  ends_[1] = open("/dev/null", O_WRONLY);
  EXPECT_EQ(drained(), "");
}

// Waited for as long as the reader takes, a signal during the wait
// (EINTR) included: every byte arrives, in order.
TEST_F(FullPipe, AWaitWithoutLimitTakesEveryByte) {
  std::string bytes;
  for (int i = 0; bytes.size() < 1'000'000; ++i) bytes += std::to_string(i) + ",";
  struct sigaction woken {};
  woken.sa_handler = [](int) {};
  struct sigaction before {};
  sigaction(SIGUSR1, &woken, &before);  // no SA_RESTART: poll() ends with EINTR
  const pid_t writer = static_cast<pid_t>(syscall(SYS_gettid));
  const pthread_t writer_thread = pthread_self();
  std::string out;
  std::thread reader([&] {
    wait_until_asleep(writer);
    pthread_kill(writer_thread, SIGUSR1);
    out = drained();
  });
  EXPECT_TRUE(write_waiting(ends_[1], bytes, -1));
  close(ends_[1]);
  ends_[1] = open("/dev/null", O_WRONLY);
  reader.join();
  sigaction(SIGUSR1, &before, nullptr);
  EXPECT_EQ(out.size(), bytes.size());
  EXPECT_TRUE(out == bytes);
}

// A reader that goes away while the program waits: the write fails, and errno says why.
TEST_F(FullPipe, AReaderGoneIsAFailedWrite) {
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGPIPE, &ignored, &before);
  const pid_t writer = static_cast<pid_t>(syscall(SYS_gettid));
  std::thread reader([&] {
    wait_until_asleep(writer);
    close(ends_[0]);
  });
  errno = 0;
  EXPECT_FALSE(write_waiting(ends_[1], "x", -1));
  EXPECT_EQ(errno, EPIPE);
  reader.join();
  ends_[0] = -1;
  sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace veltrano
