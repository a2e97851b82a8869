#include "term/real_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "keys/key.h"
#include "keys/program_exit.h"

namespace veltrano {

namespace {

// A look for more input this soon after a read that emptied it is answered
// from that read: keys typed ahead come in one burst, and the next key press
// is tens of milliseconds away, while the program takes microseconds to look
// again after a key; a system call per key is saved.
constexpr std::chrono::microseconds kJustEmptied{500};

// Between the two the program waits for input: a stop, a continue or a resize
// is taken at once (see begin_waiting).
class Waiting {
 public:
  explicit Waiting(TerminalIo& io) : io_(io) { io_.begin_waiting(); }
  ~Waiting() { io_.end_waiting(); }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

 private:
  TerminalIo& io_;
};

}  // namespace

RealTerminal::RealTerminal(TypedAhead typed_ahead, bool utf8)
    : RealTerminal(system_terminal_io(), TerminalDescription::current(), typed_ahead, utf8) {}

RealTerminal::RealTerminal(TerminalIo& io, TerminalDescription description, TypedAhead typed_ahead,
                           bool utf8)
    : io_(io),
      utf8_(utf8),
      keys_(std::move(description.keys)),
      entry_rows_(description.lines),
      entry_columns_(description.columns),
      painter_(std::move(description.drawing), utf8),
      typed_ahead_(typed_ahead),
      bell_(std::move(description.bell)) {
  if (bell_.empty()) bell_.push_back('\a');  // appended: g++ 12 warns falsely on "\a" assigned
  take_size();
}

KeyDecoder RealTerminal::key_decoder() const {
  KeyDecoder decoder(utf8_);
  for (const KeyString& key : keys_) decoder.add_sequence(key.bytes, key.key);
  return decoder;
}

void RealTerminal::take_size() {
  // A side of 0 is a size the terminal does not know (a serial line, a pty
  // whose size was never set), not a terminal too small.
  if (const std::optional<TerminalIo::Size> size = io_.size();
      size && size->rows > 0 && size->columns > 0) {
    painter_.set_size(size->rows, size->columns);
    return;
  }
  painter_.set_size(entry_rows_ > 0 ? entry_rows_ : Screen::kRows,
                    entry_columns_ > 0 ? entry_columns_ : Screen::kColumns);
}

// Bells still to go out at the end go if the terminal takes them at once: a
// stalled terminal must not keep the program from ending.
RealTerminal::~RealTerminal() { io_.write_now(bells_); }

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
void RealTerminal::send(std::string_view bytes) { io_.write(bytes); }

InputRead RealTerminal::read(std::span<char> buffer,
                             std::optional<std::chrono::milliseconds> timeout) {
  if (!bells_.empty()) send_bells();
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
  const TerminalEvents events = io_.take_events();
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
  return timeout && timeout->count() == 0 && emptied_at_ && io_.now() - *emptied_at_ < kJustEmptied;
}

std::optional<InputRead> RealTerminal::wait_and_read(
    std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout) {
  const Waiting waiting(io_);
  if (io_.events_pending()) return std::nullopt;
  // Keys typed one at a time: the read itself waits, one system call for both.
  if (!timeout) {
    const TerminalIo::Result n = io_.read(buffer);
    if (n.value > 0) return took(buffer, static_cast<size_t>(n.value));
    if (n.value < 0 && n.error == EINTR) return std::nullopt;
    if (n.value == 0 || (n.error != EAGAIN && n.error != EWOULDBLOCK)) throw ProgramExit{1};
    // Cut short for an event, or a keyboard left non-blocking by another
    // program, which is waited on below.
    if (io_.events_pending()) return std::nullopt;
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  timespec wait{};
  if (timeout) {
    wait.tv_sec = static_cast<time_t>(timeout->count() / 1000);
    wait.tv_nsec = static_cast<long>(timeout->count() % 1000) * 1'000'000;
  }
  const bool waits = !timeout || timeout->count() > 0;
  const TerminalIo::Result ready =
      waits ? io_.wait(p, timeout ? &wait : nullptr) : io_.look(p, wait);
  if (ready.value < 0 && ready.error == EINTR) return std::nullopt;
  if (ready.value < 0) throw ProgramExit{1};
  if (ready.value == 0) return InputRead{InputRead::kNothing};
  if ((p.revents & POLLNVAL) != 0) throw ProgramExit{1};
  const TerminalIo::Result n = io_.read(buffer);
  if (n.value < 0 && (n.error == EINTR || n.error == EAGAIN || n.error == EWOULDBLOCK))
    return std::nullopt;
  if (n.value <= 0) throw ProgramExit{1};  // the terminal hung up, or its input failed
  return took(buffer, static_cast<size_t>(n.value));
}

InputRead RealTerminal::took(std::span<char> buffer, size_t n) {
  typed_ahead_.restore(buffer.first(n));
  if (n < buffer.size())
    emptied_at_ = io_.now();
  else
    emptied_at_.reset();
  return InputRead{InputRead::kBytes, n};
}

void RealTerminal::hold(std::string_view bytes) {
  // The one key that works while nothing can be shown, however much is held.
  if (bytes.find(static_cast<char>(kCtrlC)) != std::string_view::npos) throw ProgramExit{0};
  held_.hold(bytes, io_.now());
}

}  // namespace veltrano
