#include "report/descriptor_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <deque>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace veltrano {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// One call the loop makes and what it gives: a write takes `value` bytes (or
// fails with `error`), a poll answers `value`; either takes `took`.
struct Call {
  const char* name;  // "write" or "poll"
  int value;
  int error = 0;
  microseconds took{0};
};
Call written(int n) { return {"write", n}; }
Call write_fails(int error) { return {"write", -1, error}; }
Call room(microseconds took = microseconds(0)) { return {"poll", 1, 0, took}; }
Call poll_fails(int error, microseconds took = microseconds(0)) {
  return {"poll", -1, error, took};
}
Call no_room(microseconds took) { return {"poll", 0, 0, took}; }

// The system as a script: each call takes the next step; `asked` says what
// was asked (a write its size, a poll its timeout), `written` what went.
class ScriptedCalls final : public DescriptorCalls {
 public:
  explicit ScriptedCalls(std::vector<Call> calls) : calls_(calls.begin(), calls.end()) {}

  ssize_t write(int, std::string_view bytes) override {
    const Call call = next("write " + std::to_string(bytes.size()));
    if (call.value > 0) written += bytes.substr(0, static_cast<size_t>(call.value));
    return call.value;
  }
  int poll(pollfd& output, int timeout_ms) override {
    EXPECT_EQ(output.events, POLLOUT);
    const Call call = next("poll " + std::to_string(timeout_ms));
    output.revents = call.value > 0 ? POLLOUT : 0;
    return call.value;
  }
  Clock::time_point now() override { return now_; }

  std::string asked;
  std::string written;
  bool all_taken() const { return calls_.empty(); }

 private:
  Call next(const std::string& what) {
    asked += (asked.empty() ? "" : ", ") + what;
    if (calls_.empty() || what.rfind(calls_.front().name, 0) != 0) {
      ADD_FAILURE() << "unscripted " << what;
      errno = EIO;
      return {"", -1, EIO};
    }
    const Call call = calls_.front();
    calls_.pop_front();
    now_ += call.took;
    errno = call.error;
    return call;
  }

  std::deque<Call> calls_;
  Clock::time_point now_{};
};

// Every way through the loop, a call at a time: a signal during a write or
// during a wait is no failure, and a limited wait is one deadline, each poll
// for the time left.
TEST(DescriptorWrite, EveryWayThroughTheLoop) {
  const struct {
    const char* name;
    int wait_ms;
    std::vector<Call> calls;
    bool gives;
    const char* asked;
  } cases[] = {
      {"all at once", -1, {written(6)}, true, "write 6"},
      {"short writes", -1, {written(2), written(3), written(1)}, true, "write 6, write 4, write 1"},
      {"a signal during the write", -1, {write_fails(EINTR), written(6)}, true, "write 6, write 6"},
      {"...with a wait limit too", 100, {write_fails(EINTR), written(6)}, true, "write 6, write 6"},
      {"a failed write", -1, {write_fails(EIO)}, false, "write 6"},
      {"a write of nothing", -1, {written(0)}, false, "write 6"},
      {"non-blocking, not waited on", 0, {write_fails(EAGAIN)}, false, "write 6"},
      {"waited on without limit",
       -1,
       {written(1), write_fails(EAGAIN), room(milliseconds(5000)), written(5)},
       true,
       "write 6, write 5, poll -1, write 5"},
      {"a signal during a wait without limit",
       -1,
       {write_fails(EAGAIN), poll_fails(EINTR), write_fails(EAGAIN), room(), written(6)},
       true,
       "write 6, poll -1, write 6, poll -1, write 6"},
      {"a failed wait", -1, {write_fails(EAGAIN), poll_fails(EBADF)}, false, "write 6, poll -1"},
      {"a slow output held to the one deadline",
       100,
       {write_fails(EAGAIN), room(milliseconds(30)), written(1), write_fails(EAGAIN),
        room(milliseconds(60)), written(1), write_fails(EAGAIN), no_room(milliseconds(10)),
        write_fails(EAGAIN)},
       false,
       "write 6, poll 100, write 6, write 5, poll 70, write 5, write 4, poll 10, write 4"},
      {"a signal during a limited wait: the time left",
       100,
       {write_fails(EAGAIN), poll_fails(EINTR, milliseconds(40)), write_fails(EAGAIN),
        room(milliseconds(20)), written(6)},
       true,
       "write 6, poll 100, write 6, poll 60, write 6"},
      {"the time left rounded up, never a poll of 0",
       2,
       {write_fails(EAGAIN), poll_fails(EINTR, microseconds(1001)),
        write_fails(EAGAIN), no_room(milliseconds(1)), write_fails(EAGAIN)},
       false,
       "write 6, poll 2, write 6, poll 1, write 6"},
  };
  for (const auto& c : cases) {
    ScriptedCalls calls(c.calls);
    EXPECT_EQ(write_waiting(1, "abcdef", c.wait_ms, calls), c.gives) << c.name;
    EXPECT_EQ(calls.asked, c.asked) << c.name;
    EXPECT_TRUE(calls.all_taken()) << c.name;
    if (c.gives) {
      EXPECT_EQ(calls.written, "abcdef") << c.name;
    }
  }
}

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
