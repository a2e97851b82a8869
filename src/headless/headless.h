// Running without a terminal: keys from standard input, the last screen to
// standard output.
#pragma once

#include <string>

#include "keys/byte_input.h"
#include "screen/display.h"
#include "screen/screen.h"

namespace veltrano {

// Bytes from a file descriptor that is not a terminal: how the program is scripted.
class HeadlessInput : public ByteInput {
 public:
  explicit HeadlessInput(int fd) : fd_(fd) {}
  // A failed read throws std::system_error; a non-blocking input is waited on.
  InputRead read(std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout) override;
  // A script has no typing speed: an ESC at the end of a read waits for the next byte.
  std::optional<std::chrono::milliseconds> sequence_timeout() const override {
    return std::nullopt;
  }

 private:
  int fd_;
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
