// The bytes that take a terminal from what it shows to the next screen, through
// its terminfo entry alone: only the cells that look different, the cheapest
// cursor moves between them, colours sent only when they change.
// The diff's second half, which cells; screen/shown_screen has the first, which rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/screen.h"
#include "term/terminal_capabilities.h"
#include "term/terminfo.h"

namespace veltrano {

class ScreenPainter {
 public:
  // Every string with parameters that drawing can need is taken here (see
  // FilledIn): nothing later needs the terminfo library.
  ScreenPainter(TerminalCapabilities capabilities, bool utf8);
  // Those strings, to be filled in when the entry is read.
  static std::span<const FillIn> fill_ins();

  // The terminal's size; a change means everything is drawn again.
  void set_size(int height, int width);
  // Smaller than 80x24 the screen cannot be shown.
  bool too_small() const { return columns_ < Screen::kColumns || rows_ < Screen::kScrollRows; }

  // Appends to `out` what shows `now` over `before` (nullptr: nothing on the
  // terminal is known, so it is cleared and drawn in full). `before` differs
  // from `now` only in its written rows (see Display::show).
  void paint(const Screen& now, const Screen* before, std::string& out);
  // Too small: the whole terminal cleared and a line saying so.
  void paint_size_message(std::string& out);
  // The terminal was handed back to the user (stopped): nothing it shows, nor
  // its colours and cursor, is known any more.
  void forget();

  // How often drawing wanted a string with a parameter that was not made
  // beforehand (and went without it): never, or the screen may be wrong.
  int unmade_asked() const { return unmade_asked_; }

 private:
  struct Pen {
    uint8_t foreground;
    uint8_t background;
    bool operator==(const Pen&) const = default;
  };
  struct Position {
    int row;
    int column;
  };
  // One way to move along one axis: `prefix` once, then `step` `times` times.
  struct Way {
    bool possible;
    std::string_view prefix;
    std::string_view step;
    int times = 1;
    size_t cost() const { return prefix.size() + step.size() * static_cast<size_t>(times); }
  };
  static constexpr Way kStay{true, {}, {}, 0};
  static constexpr Way kNoWay{false, {}, {}, 0};
  // The cheapest way offered so far; of two that cost the same, the first.
  struct Cheapest {
    Way way = kNoWay;
    void offer(const Way& other) {
      if (!way.possible || other.cost() < way.cost()) way = other;
    }
  };

  // A move between two places weighed once and kept, for the next time it is
  // asked: typing at the cursor asks for the same few again and again.
  static constexpr size_t kKnownMoveBytes = 22;
  struct KnownMove {
    int16_t from_row = 0;  // 0: nothing kept
    int16_t from_column = 0;
    int16_t to_row = 0;
    int16_t to_column = 0;
    uint8_t size = 0;
    char bytes[kKnownMoveBytes] = {};
    std::string_view text() const { return {bytes, size}; }
  };
  static constexpr size_t kKnownMoves = 8;

  // Here, not in the .cpp, as the few below: a typed key asks for each once or twice.
  bool same_look(const Cell& a, const Cell& b) const {
    const bool blank = (a.code == ' ' || a.code == 0) && (b.code == ' ' || b.code == 0);
    if (caps_.colors == 0) return a.code == b.code || blank;
    // A blank shows only its background.
    if (blank) return a.background == b.background;
    return a == b;
  }
  void paint_fill(const Cell& fill, std::string& out);
  // `before` nullptr: the row shows the fill.
  void paint_row(const Screen& now, const Screen* before, int row, std::string& out);
  // `now` (when given) holds the cells on the way, which may be written again.
  void move_to(int row, int column, const Screen* now, std::string& out) {
    if (!at_ || at_->row != row || at_->column != column) move_elsewhere(row, column, now, out);
  }
  void move_elsewhere(int row, int column, const Screen* now, std::string& out);
  // The cheapest move by the terminal's strings (absolute, or along each
  // axis), appended to `out`; its bytes, or kNoRewrite when there is none.
  size_t weigh_move(int row, int column, std::string& out);
  // Where the move from the cursor to (`row`, `column`) is kept, if it is.
  KnownMove& known_move(int row, int column) {
    const auto place = static_cast<size_t>(at_->row * 3 + at_->column * 5 + row * 7 + column);
    return known_moves_[place % kKnownMoves];
  }
  void set_pen(const Cell& cell, std::string& out) {
    if (caps_.colors != 0 && pen_ != Pen{cell.foreground, cell.background}) change_pen(cell, out);
  }
  void change_pen(const Cell& cell, std::string& out);
  void put_cell(const Cell& cell, std::string& out) const {
    if (cell.code >= 32 && cell.code < 127)
      out += static_cast<char>(cell.code);
    else
      put_glyph(cell, out);
  }
  void put_glyph(const Cell& cell, std::string& out) const;
  size_t cell_size(const Cell& cell) const;
  // Nothing when the cursor stands where and as it should already.
  void put_cursor(const Screen& now, std::string& out) {
    const int wanted = now.cursor_shape() == CursorShape::kBlock ? 2 : 1;
    if (!at_ || at_->row != now.row() || at_->column != std::min(now.column(), Screen::kColumns) ||
        visibility_ != wanted || (!caps_.ss.empty() && shape_ != now.cursor_shape()))
      place_cursor(now, out);
  }
  void place_cursor(const Screen& now, std::string& out);
  // The cheapest way along one axis (its strings are kept by the painter),
  // chosen once and then taken.
  Way horizontal(int from, int to);
  Way vertical(int from, int to);
  // `n` steps one way: the move with `n` for a parameter, or `step` `n` times.
  void offer_steps(Cheapest& best, const FilledIn& move, const std::string& step, int n);
  static void take(const Way& way, std::string& out);
  // Whether `strings` has the one for (`first`, `second`), made beforehand;
  // false too when the terminal has no such capability.
  bool made(const FilledIn& strings, int first, int second = 0);
  // The one for `parameter`; empty when not made.
  std::string_view string(const FilledIn& strings, int parameter);
  // The absolute move to a row and column counted from 0, when made.
  std::optional<std::string_view> cup(int row, int column);

  TerminalCapabilities caps_;
  bool utf8_;
  FilledIn hpa_, vpa_, cuf_, cub_, cud_, cuu_, setaf_, setab_, ss_;
  FilledIn cup_;               // on the screen
  FilledIn cup_first_column_;  // beyond its rows, to the first column: the size message
  int unmade_asked_ = 0;
  int rows_ = Screen::kRows;
  int columns_ = Screen::kColumns;
  bool shown_ = false;                // the terminal shows a screen of ours
  std::optional<Position> at_;        // the terminal's cursor, when known
  std::optional<Pen> pen_;            // the colours the terminal writes in, when known
  std::optional<int> visibility_;     // 0 hidden, 1 normal, 2 very visible
  std::optional<CursorShape> shape_;  // the shape last set
  std::array<KnownMove, kKnownMoves> known_moves_;
};

}  // namespace veltrano
