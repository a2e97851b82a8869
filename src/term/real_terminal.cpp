#include "term/real_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "keys/key.h"
#include "keys/program_exit.h"
#include "term/terminal_capabilities.h"
#include "term/terminal_restore.h"
#include "term/terminal_write.h"
#include "term/terminfo.h"

namespace veltrano {

namespace {

// A look for more input this soon after a read that emptied it is answered
// from that read: keys typed ahead come in one burst, and the next key press
// is tens of milliseconds away, while the program takes microseconds to look
// again after a key; a system call per key is saved.
constexpr std::chrono::microseconds kJustEmptied{500};

}  // namespace

RealTerminal::RealTerminal(bool utf8)
    : utf8_(utf8), painter_(TerminalCapabilities::current(), utf8) {
  bell_ = terminfo_string("bel");
  if (bell_.empty()) bell_.push_back('\a');  // appended: g++ 12 warns falsely on "\a" assigned
  take_size();
}

KeyDecoder RealTerminal::key_decoder() const {
  KeyDecoder decoder(utf8_);
  for (const auto& [name, key] : kKeyCapabilities)
    if (const std::string sequence = terminfo_string(TerminfoString(name)); !sequence.empty())
      decoder.add_sequence(sequence, key);
  return decoder;
}

void RealTerminal::take_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    painter_.set_size(size.ws_row, size.ws_col);
    return;
  }
  const int height = terminfo_number("lines");
  const int width = terminfo_number("cols");
  painter_.set_size(height > 0 ? height : Screen::kRows, width > 0 ? width : Screen::kColumns);
}

// Bells still to go out at the end go if the terminal takes them at once: a
// stalled terminal must not keep the program from ending.
RealTerminal::~RealTerminal() { write_within(STDOUT_FILENO, bells_, 0); }

void RealTerminal::show(const Screen& now, const Screen* before) {
  output_.assign(bells_);
  bells_.clear();
  painter_.paint(now, before, output_);
  send(output_);
}

void RealTerminal::ring_bell() { bells_ += bell_; }

void RealTerminal::send_bells() {
  if (bells_.empty()) return;
  send(bells_);
  bells_.clear();
}

// The terminal gone, the next read says so.
void RealTerminal::send(std::string_view bytes) { write_all(STDOUT_FILENO, bytes); }

InputRead RealTerminal::read(std::span<char> buffer,
                             std::optional<std::chrono::milliseconds> timeout) {
  send_bells();
  for (;;) {
    if (take_events()) return {InputRead::kResized};
    if (painter_.too_small()) {
      const std::optional<InputRead> burst = wait_and_read(buffer, timeout);
      if (!burst) continue;
      if (burst->kind == InputRead::kNothing) return *burst;
      hold(std::string_view(buffer.data(), burst->size));
      if (timeout) return {InputRead::kNothing};
      continue;
    }
    if (!held_.empty()) return held_.give(buffer, timeout);
    if (just_emptied(timeout)) return {InputRead::kNothing};
    if (const std::optional<InputRead> burst = wait_and_read(buffer, timeout)) return *burst;
  }
}

bool RealTerminal::take_events() {
  const TerminalEvents events = take_terminal_events();
  if (events.resumed) painter_.forget();  // the screen was the user's meanwhile
  if (!events.resized && !events.resumed) return false;
  emptied_at_.reset();
  take_size();
  if (!painter_.too_small()) return true;
  output_.clear();
  painter_.paint_size_message(output_);
  send(output_);
  return false;
}

bool RealTerminal::just_emptied(std::optional<std::chrono::milliseconds> timeout) const {
  return timeout && timeout->count() == 0 && emptied_at_ &&
         std::chrono::steady_clock::now() - *emptied_at_ < kJustEmptied;
}

std::optional<InputRead> RealTerminal::wait_and_read(
    std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout) {
  const WaitingForInput waiting;
  if (terminal_events_pending()) return std::nullopt;
  // Keys typed one at a time: the read itself waits, one system call for both.
  if (!timeout) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n > 0) return took(buffer, n);
    if (n < 0 && errno == EINTR) return std::nullopt;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) throw ProgramExit{1};
    // Cut short for an event, or a keyboard left non-blocking by another
    // program, which is waited on below.
    if (terminal_events_pending()) return std::nullopt;
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  timespec wait{};
  if (timeout) {
    wait.tv_sec = static_cast<time_t>(timeout->count() / 1000);
    wait.tv_nsec = static_cast<long>(timeout->count() % 1000) * 1'000'000;
  }
  const bool waits = !timeout || timeout->count() > 0;
  const int ready =
      waits ? poll_keyboard(p, timeout ? &wait : nullptr) : ::ppoll(&p, 1, &wait, nullptr);
  if (ready < 0 && errno == EINTR) return std::nullopt;
  if (ready < 0) throw ProgramExit{1};
  if (ready == 0) return InputRead{InputRead::kNothing};
  if ((p.revents & POLLNVAL) != 0) throw ProgramExit{1};
  const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
  if (n <= 0) throw ProgramExit{1};  // the terminal hung up, or its input failed
  return took(buffer, n);
}

InputRead RealTerminal::took(std::span<char> buffer, ssize_t n) {
  const size_t size = static_cast<size_t>(n);
  if (size < buffer.size())
    emptied_at_ = std::chrono::steady_clock::now();
  else
    emptied_at_.reset();
  return InputRead{InputRead::kBytes, size};
}

void RealTerminal::hold(std::string_view bytes) {
  // The one key that works while nothing can be shown, however much is held.
  if (bytes.find(static_cast<char>(kCtrlC)) != std::string_view::npos) throw ProgramExit{0};
  held_.hold(bytes, std::chrono::steady_clock::now());
}

}  // namespace veltrano
