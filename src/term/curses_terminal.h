// The in-memory screen shown through ncursesw, and keys read from the terminal.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/display.h"
#include "console/key_decoder.h"
#include "console/key_source.h"
#include "console/screen.h"

namespace veltrano {

class CursesTerminal : public Display, public KeySource {
 public:
  // How long a lone ESC waits for the rest of a sequence.
  static constexpr int kEscapeTimeoutMs = 25;

  // ncurses must be started (newterm) before, and ended after.
  explicit CursesTerminal(bool utf8);

  void show(const Screen& screen) override;
  void ring_bell() override;

  // Keys typed while the terminal is too small are kept until it is large
  // enough again. End of input or a read error: ProgramExit{1}.
  Key wait_key() override;
  std::optional<Key> poll_key() override;
  bool key_waiting() override;
  void discard_waiting_keys() override;

  // Puts the cursor back to the terminal's own shape.
  void reset_cursor_shape();
  // The bytes that do so, for the current terminfo entry (empty when it has no
  // cursor shapes).
  static std::string cursor_shape_reset();

 private:
  bool too_small() const;
  void draw_cell(int row, int column, const Cell& cell);
  void draw_everything();
  void draw_size_message();
  // The cursor placed and shaped, and the changes sent.
  void finish_frame();
  void place_cursor();
  void set_cursor_shape(CursorShape shape);
  static void send_now(std::string_view bytes);
  // Reads one byte or event; false when nothing came within `timeout_ms`.
  bool read_input(int timeout_ms);
  short color_pair(uint8_t foreground, uint8_t background);

  bool utf8_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  Screen shown_;        // what the terminal holds, for drawing only what changed
  bool drawn_ = false;  // nothing is on the terminal yet
  std::optional<CursorShape> cursor_shape_;  // the shape last sent, if any
  std::string shape_sequence_;               // Ss, or empty when there is no way
  std::map<std::pair<uint8_t, uint8_t>, short> pairs_;
  int failed_reads_ = 0;
};

}  // namespace veltrano
