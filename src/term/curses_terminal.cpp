/*
 * Draws the in-memory screen through curses and hands typed bytes to the key decoding. A frame
 * goes from show through draw_cell to finish_frame, which places the cursor, refreshes, and only
 * then sends the cursor shape past curses. Input goes from next_input to read, which also handles
 * resizing. Both directions share the size check: while the terminal is too small a message
 * replaces the page and typed bytes are held, and the next frame that fits is drawn in full.
 */
#include "term/curses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/glyphs.h"
#include "console/program_exit.h"

namespace veltrano {

namespace {

// The text palette's order (blue first) against curses' (red first).
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Blocking reads interrupted this often in a row mean the input is gone.
constexpr int kMaxFailedReads = 64;

struct TerminalKeyName {
  const char* capability;
  Key key;
};

// The terminal's own strings for the keys, where terminfo knows them.
constexpr TerminalKeyName kTerminalKeys[] = {
    {"kcub1", kKeyLeft},     {"kcuf1", kKeyRight},    {"kcuu1", kKeyUp},
    {"kcud1", kKeyDown},     {"khome", kKeyHome},     {"kend", kKeyEnd},
    {"kich1", kKeyIns},      {"kdch1", kKeyDel},      {"kpp", kKeyPgUp},
    {"knp", kKeyPgDn},       {"kLFT5", kKeyCtrlLeft}, {"kRIT5", kKeyCtrlRight},
    {"kHOM5", kKeyCtrlHome}, {"kEND5", kKeyCtrlEnd},  {"kNXT5", kKeyCtrlPgDn},
    {"kPRV5", kKeyCtrlPgUp}, {"kf1", kKeyF1},         {"kf2", kKeyF1 + 1},
    {"kf3", kKeyF1 + 2},     {"kf4", kKeyF1 + 3},     {"kf5", kKeyF1 + 4},
    {"kf6", kKeyF1 + 5},     {"kf7", kKeyF1 + 6},     {"kf8", kKeyF1 + 7},
    {"kf9", kKeyF1 + 8},     {"kf10", kKeyF1 + 9},    {"kf11", kKeyF1 + 10},
    {"kf12", kKeyF1 + 11},
};

// tigetstr answers null for a string the terminal lacks and -1 for a name that is no string
// capability; both become null here, so callers need one test.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

// Colours must be started before any pair is made. The cursor stays hidden until a frame asks for
// it.
CursesTerminal::CursesTerminal(bool utf8) : utf8_(utf8) {
  if (const char* ss = capability("Ss")) shape_sequence_ = ss;
  if (has_colors()) start_color();
  curs_set(0);
}

KeyDecoder CursesTerminal::key_decoder() const {
  KeyDecoder decoder(utf8_);
  for (const TerminalKeyName& k : kTerminalKeys)
    if (const char* sequence = capability(k.capability)) decoder.add_sequence(sequence, k.key);
  return decoder;
}

// Pairs are made on first use and numbered from 1, since curses keeps pair 0 for the default
// colours. Pair 0 is also the fallback when the terminal has no colours or no pair numbers are
// left.
short CursesTerminal::color_pair(uint8_t foreground, uint8_t background) {
  if (!has_colors()) return 0;
  const auto found = pairs_.find({foreground, background});
  if (found != pairs_.end()) return found->second;
  const bool sixteen = COLORS >= 16;
  const auto to_curses = [&](uint8_t c) {
    // Foreground 9 is bright blue: entry 1 gives curses blue, 4, and with sixteen colours 8 is
    // added for 12. With fewer the 8 is dropped, and draw_cell makes up for it with bold, for
    // foregrounds only.
    return static_cast<short>(kCursesColor[c & 7] + (sixteen && (c & 8) ? 8 : 0));
  };
  const short pair = static_cast<short>(pairs_.size() + 1);
  if (pair >= COLOR_PAIRS) return 0;
  init_pair(pair, to_curses(foreground), to_curses(background));
  pairs_[{foreground, background}] = pair;
  return pair;
}

void CursesTerminal::draw_cell(int row, int column, const Cell& cell) {
  wchar_t text[2] = {L' ', L'\0'};
  const char32_t glyph = glyph_of(cell.code);
  if (cell.code >= 32 && cell.code < 127) {
    text[0] = static_cast<wchar_t>(cell.code);
  } else if (utf8_) {
    text[0] = static_cast<wchar_t>(glyph);
  } else if (cell.code != 0) {
    text[0] = L'?';  // the locale has no glyph for it: a printable stand-in
  }
  attr_t attributes = A_NORMAL;
  // Eight colours: bright white can only be bold white.
  if ((cell.foreground & 8) && has_colors() && COLORS < 16) attributes |= A_BOLD;
  cchar_t wide;
  setcchar(&wide, text, attributes, color_pair(cell.foreground, cell.background), nullptr);
  mvadd_wch(row - 1, column - 1, &wide);
}

// 24 lines are enough, because row 25 can be left out.
bool CursesTerminal::too_small() const {
  return COLS < Screen::kColumns || LINES < Screen::kScrollRows;
}

void CursesTerminal::draw_size_message() {
  erase();
  const std::string message = "Veltrano needs a terminal of at least 80x24; this one is " +
                              std::to_string(COLS) + "x" + std::to_string(LINES) + ".";
  mvaddnstr(0, 0, message.c_str(), static_cast<int>(message.size()));
  curs_set(0);
  refresh();
  // The erase above wiped the page from curses' window, so comparing with `before` would leave
  // holes; this makes the next show draw every cell.
  size_message_shown_ = true;
}

void CursesTerminal::show(const Screen& now, const Screen* before) {
  if (too_small()) {
    draw_size_message();
    return;
  }
  const bool everything = before == nullptr || size_message_shown_;
  if (everything) erase();
  size_message_shown_ = false;
  const int rows = std::min(LINES, Screen::kRows);  // 24 lines: row 25 is not shown
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= Screen::kColumns; ++column)
      if (everything || !(now.cell(row, column) == before->cell(row, column)))
        draw_cell(row, column, now.cell(row, column));
  finish_frame(now);
}

void CursesTerminal::finish_frame(const Screen& screen) {
  place_cursor(screen);
  refresh();
  // The shape goes straight to the terminal, so it must follow the refresh to stay behind the
  // frame's own output.
  if (screen.cursor_visible()) set_cursor_shape(screen.cursor_shape());
}

void CursesTerminal::place_cursor(const Screen& screen) {
  const int rows = std::min(LINES, Screen::kRows);
  const bool visible = screen.cursor_visible() && screen.row() <= rows;
  if (visible) {
    curs_set(screen.cursor_shape() == CursorShape::kBlock ? 2 : 1);
    // A full row has its cursor at column 81, which is shown on column 80, curses' column 79.
    move(screen.row() - 1, std::min(screen.column(), Screen::kColumns) - 1);
  } else {
    curs_set(0);
  }
}

void CursesTerminal::set_cursor_shape(CursorShape shape) {
  // Before the first send `cursor_shape_` is empty and equals no shape, so that one always passes;
  // later repeats are skipped.
  if (shape_sequence_.empty() || cursor_shape_ == shape) return;
  // DECSCUSR: 4 a steady underline, 2 a steady block.
  send_now(
      tparm(shape_sequence_.c_str(), shape == CursorShape::kBlock ? 2 : 4, 0, 0, 0, 0, 0, 0, 0, 0));
  cursor_shape_ = shape;
}

void CursesTerminal::send_now(std::string_view bytes) {
  // Not through curses: its output has been flushed by refresh, and putp's
  // would wait in stdio until the program ends.
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Any failure but an interruption drops the remaining bytes; a partial write goes on with what
    // is left.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string CursesTerminal::cursor_shape_reset() {
  const char* ss = capability("Ss");
  if (ss == nullptr) return {};
  // DECSCUSR 0 is the user's own shape; Se often names a fixed one instead.
  if (std::strstr(ss, " q") != nullptr) return "\x1b[0 q";
  const char* se = capability("Se");
  return se == nullptr ? std::string() : se;
}

void CursesTerminal::reset_cursor_shape() {
  // No shape was sent, so there is nothing to undo. Clearing the memory below makes a later
  // set_cursor_shape send again.
  if (!cursor_shape_) return;
  send_now(cursor_shape_reset());
  cursor_shape_.reset();
}

void CursesTerminal::ring_bell() { beep(); }

int CursesTerminal::next_input(int timeout_ms) {
  for (;;) {
    timeout(timeout_ms);
    errno = 0;  // curses leaves errno as it was when nothing fails
    const int c = getch();
    if (c != ERR) {
      failed_reads_ = 0;
      return c;
    }
    if (timeout_ms >= 0) {
      // Nothing within the timeout. Check the input is still there.
      pollfd p{STDIN_FILENO, POLLIN, 0};
      // A timeout and a lost terminal both come back as ERR, so a poll without waiting tells them
      // apart; otherwise a caller using timeouts could go on asking a closed input.
      if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        throw ProgramExit{1};
      return ERR;
    }
    // A blocking read that fails this often in a row means the input is gone.
    if (errno != EINTR || ++failed_reads_ >= kMaxFailedReads) throw ProgramExit{1};
  }
}

InputRead CursesTerminal::read(std::span<char> buffer,
                               std::optional<std::chrono::milliseconds> timeout) {
  const int timeout_ms = timeout ? static_cast<int>(timeout->count()) : -1;
  for (;;) {
    // Held bytes go out before new input is read, which keeps the typing order. What does not fit
    // in `buffer` stays for the next call.
    if (!held_.empty() && !too_small()) {
      const size_t size = std::min(held_.size(), buffer.size());
      held_.copy(buffer.data(), size);
      held_.erase(0, size);
      return {InputRead::kBytes, size};
    }
    const int c = next_input(timeout_ms);
    if (c == ERR) return {InputRead::kNothing};
    if (c == KEY_RESIZE) {
      if (!too_small()) return {InputRead::kResized};
      draw_size_message();
    } else if (too_small()) {
      held_.push_back(static_cast<char>(c));
    } else {
      // The buffer needs room for at least one byte.
      buffer[0] = static_cast<char>(c);
      return {InputRead::kBytes, 1};
    }
    // With a timeout, one event ends the call even if it brought nothing to return, so that events
    // cannot restart the wait again and again. A blocking call loops on.
    if (timeout_ms >= 0) return {InputRead::kNothing};
  }
}

}  // namespace veltrano
