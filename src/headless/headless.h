// Running without a terminal: keys from standard input, the last screen to
// standard output.
#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <utility>

#include "keys/byte_input.h"
#include "screen/display.h"
#include "screen/screen.h"

namespace veltrano {

// The system calls the input makes, behind a seam a test can fake. Each
// gives what the call gives, with errno set where it fails.
class InputCalls {
 public:
  virtual ~InputCalls() = default;
  virtual ssize_t read(int fd, std::span<char> buffer) = 0;
  // poll() for input on `fd` alone, forever when `timeout_ms` is negative.
  virtual int poll_input(int fd, int timeout_ms) = 0;
};

// The real ones.
InputCalls& system_input_calls();

// Bytes from a file descriptor that is not a terminal: how the program is scripted.
class HeadlessInput : public ByteInput {
 public:
  // `source` names the input in the message of a failed read.
  explicit HeadlessInput(int fd, InputCalls& calls = system_input_calls(),
                         std::string source = "standard input")
      : fd_(fd), calls_(calls), source_(std::move(source)) {}
  // A failed read throws std::system_error; a non-blocking input is waited on.
  // A signal is no input and no end: the read or the wait is made again.
  InputRead read(std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout) override;
  // A script has no typing speed: an ESC at the end of a read waits for the next byte.
  std::optional<std::chrono::milliseconds> sequence_timeout() const override {
    return std::nullopt;
  }

 private:
  // Whether something to read (or the end) came within `timeout`, forever when none.
  bool wait_readable(std::optional<std::chrono::milliseconds> timeout);

  int fd_;
  InputCalls& calls_;
  std::string source_;
};

// Shows nothing: the console's record of the last screen is printed at the end.
class HeadlessDisplay : public Display {
 public:
  void show(const Screen&, const Screen*) override {}
  void ring_bell() override {}
};

// The status of a script whose keys ran out while an answer was being typed,
// and what is said about it on standard error.
constexpr int kEndedInsideAnswer = 3;
constexpr const char* kEndedInsideAnswerMessage =
    "standard input ended inside an answer (Enter is \\r, not a line feed)";

// The screen as 25 lines of text on standard output; what failed, or "".
std::string print_screen(const Screen& screen);

}  // namespace veltrano
