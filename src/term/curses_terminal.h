// The in-memory screen shown through ncursesw, and keys read from the terminal.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/byte_input.h"
#include "console/display.h"
#include "console/key_decoder.h"
#include "console/screen.h"

namespace veltrano {

class CursesTerminal : public Display, public ByteInput {
 public:
  // How long a lone ESC waits for the rest of a sequence.
  static constexpr std::chrono::milliseconds kEscapeTimeout{25};

  // ncurses must be started (newterm) before, and ended after.
  explicit CursesTerminal(bool utf8);

  // The key decoder with this terminal's own key strings added.
  KeyDecoder key_decoder() const;

  void show(const Screen& now, const Screen* before) override;
  void ring_bell() override;

  // Bytes typed while the terminal is too small are kept until it is large
  // enough again. End of input or a read error: ProgramExit{1}.
  InputRead read(std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout) override;
  std::optional<std::chrono::milliseconds> sequence_timeout() const override {
    return kEscapeTimeout;
  }

  // Puts the cursor back to the terminal's own shape.
  void reset_cursor_shape();
  // The bytes that do so, for the current terminfo entry (empty when it has no
  // cursor shapes).
  static std::string cursor_shape_reset();

 private:
  bool too_small() const;
  void draw_cell(int row, int column, const Cell& cell);
  void draw_size_message();
  // The cursor placed and shaped, and the changes sent.
  void finish_frame(const Screen& screen);
  void place_cursor(const Screen& screen);
  void set_cursor_shape(CursorShape shape);
  static void send_now(std::string_view bytes);
  // One byte or event from curses, waiting at most `timeout_ms` (-1: forever);
  // ERR when nothing came in time.
  int next_input(int timeout_ms);
  short color_pair(uint8_t foreground, uint8_t background);

  bool utf8_;
  bool size_message_shown_ = false;          // the screen under it is gone
  std::string held_;                         // typed while the terminal was too small
  std::optional<CursorShape> cursor_shape_;  // the shape last sent, if any
  std::string shape_sequence_;               // Ss, or empty when there is no way
  std::map<std::pair<uint8_t, uint8_t>, short> pairs_;
  int failed_reads_ = 0;
};

}  // namespace veltrano
