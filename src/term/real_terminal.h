// The real terminal through its terminfo entry: the console's screen drawn as
// the difference from what the terminal shows, and its bytes read in bursts.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/byte_input.h"
#include "keys/key_decoder.h"
#include "screen/display.h"
#include "screen/screen.h"
#include "term/held_input.h"
#include "term/screen_painter.h"
#include "term/terminal_capabilities.h"
#include "term/terminal_io.h"
#include "term/typed_ahead.h"

namespace veltrano {

class RealTerminal : public Display, public ByteInput {
 public:
  // How long a lone ESC waits for the rest of a sequence: a terminal writes a
  // key's bytes at once, and 25 ms still covers them split across packets on
  // a network link, while no one types ESC and the next key that close.
  static constexpr std::chrono::milliseconds kEscapeTimeout{25};

  // The terminal session must be running: its terminfo entry is drawn through.
  // `typed_ahead`: the keys that came before the program took the terminal.
  RealTerminal(TypedAhead typed_ahead, bool utf8);
  // Through `io`, the terminal as `description` says it is.
  RealTerminal(TerminalIo& io, TerminalDescription description, TypedAhead typed_ahead,
               bool utf8);
  ~RealTerminal() override;

  // The key decoder with this terminal's own key strings added.
  KeyDecoder key_decoder() const;

  // One write() per update. Bells go out with the next update or when the
  // program next reads: a flood of keys that ring costs a write per burst,
  // not per key.
  void show(const Screen& now, const Screen* before) override;
  void ring_bell() override;

  // One read() per burst of input. Bytes typed while the terminal is too small
  // are kept until it is large enough again; Ctrl-C among them ends the
  // program (ProgramExit{0}). The terminal gone: ProgramExit{1}.
  InputRead read(std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<std::chrono::milliseconds> sequence_timeout() const override {
    return kEscapeTimeout;
  }

 private:
  void take_size();
  void send(std::string_view bytes);
  void send_bells();
  // A stop, a continue or a resize since the last look: true when the whole
  // screen is to be drawn again (a size too small is said at once instead).
  bool take_events();
  // Nothing new can have come this soon after a read that emptied the input.
  bool just_emptied(std::optional<std::chrono::milliseconds> timeout) const;
  // Waits for input and reads a burst of it; nothing when a stop, a continue
  // or a resize came first, to look at the events again.
  std::optional<InputRead> wait_and_read(std::span<char> buffer,
                                         std::optional<std::chrono::milliseconds> timeout);
  // A burst of `n` bytes read into `buffer`; whether it emptied the input.
  InputRead took(std::span<char> buffer, size_t n);
  // Keeps a burst that came while too small; Ctrl-C in it ends the program.
  void hold(std::string_view bytes);

  TerminalIo& io_;
  bool utf8_;
  std::vector<KeyString> keys_;  // the terminal's own strings for keys
  int entry_rows_;               // the entry's size, 0 where it has none
  int entry_columns_;
  ScreenPainter painter_;
  TypedAhead typed_ahead_;
  std::string output_;  // one update's bytes, kept to reuse its room
  std::string bell_;
  std::string bells_;  // rung since the last write: at most one per key of a burst
  HeldInput held_;     // typed while the terminal was too small
  // The last read emptied the input at that moment: a look for more keys
  // right after it needs no system call.
  std::optional<TerminalIo::Clock::time_point> emptied_at_;
};

}  // namespace veltrano
