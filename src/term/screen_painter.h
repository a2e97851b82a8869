// The bytes that take a terminal from what it shows to the next screen, through
// its terminfo entry alone: only the cells that look different, the cheapest
// cursor moves between them, colours sent only when they change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "term/terminfo.h"

namespace veltrano {

// What drawing needs from the terminal's terminfo entry.
struct TerminalCapabilities {
  std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cud, cud1, cuu, cuu1, cr;
  // Without clear, the screen is cleared by a move home and ed, or el on each row.
  std::string clear, ed, el, sgr0, bold, setaf, setab;
  std::string civis, cnorm, cvvis, ss;  // ss: DECSCUSR-like, with one parameter
  int colors = 0;
  bool bce = false;   // erasing fills with the current background
  bool am = false;    // writing the last column wraps...
  bool xenl = false;  // ...only with the next character
  // From the terminal's terminfo entry.
  static TerminalCapabilities current();
};

class ScreenPainter {
 public:
  ScreenPainter(TerminalCapabilities capabilities, bool utf8);

  // The terminal's size; a change means everything is drawn again.
  void set_size(int height, int width);
  // Smaller than 80x24 the screen cannot be shown.
  bool too_small() const;

  // Appends to `out` what shows `now` over `before` (nullptr: nothing on the
  // terminal is known, so it is cleared and drawn in full). `before` differs
  // from `now` only in its written rows (see Display::show).
  void paint(const Screen& now, const Screen* before, std::string& out);
  // Too small: the whole terminal cleared and a line saying so.
  void paint_size_message(std::string& out);
  // The terminal was handed back to the user (stopped): nothing it shows, nor
  // its colours and cursor, is known any more.
  void forget();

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
  // A capability with one parameter, its string for each parameter below a
  // limit made once: the same few moves and colours are weighed again and again.
  class Strings {
   public:
    Strings(std::string capability, int limit)
        : capability_(std::move(capability)), limit_(limit) {}
    bool empty() const { return capability_.empty(); }
    // Empty when the terminal has no such capability. At or above the limit,
    // made each time into one shared string.
    const std::string& operator()(int parameter);

   private:
    std::string capability_;
    int limit_;
    std::vector<std::string> made_;
    std::string beyond_;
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

  bool same_look(const Cell& a, const Cell& b) const;
  void paint_fill(const Cell& fill, std::string& out);
  // `before` nullptr: the row shows the fill.
  void paint_row(const Screen& now, const Screen* before, int row, std::string& out);
  // `now` (when given) holds the cells on the way, which may be written again.
  void move_to(int row, int column, const Screen* now, std::string& out);
  void set_pen(const Cell& cell, std::string& out);
  void put_cell(const Cell& cell, std::string& out) const;
  size_t cell_size(const Cell& cell) const;
  void put_cursor(const Screen& now, std::string& out);
  // The cheapest way along one axis (its strings are kept by the painter),
  // chosen once and then taken.
  Way horizontal(int from, int to);
  Way vertical(int from, int to);
  static void take(const Way& way, std::string& out);
  // The absolute move's length, each made once.
  size_t cup_length(int row, int column);

  TerminalCapabilities caps_;
  bool utf8_;
  Strings hpa_, vpa_, cuf_, cub_, cud_, cuu_, setaf_, setab_, ss_;
  std::vector<unsigned char> cup_lengths_;  // by row and column; 0 until made
  int rows_ = Screen::kRows;
  int columns_ = Screen::kColumns;
  bool shown_ = false;                // the terminal shows a screen of ours
  std::optional<Position> at_;        // the terminal's cursor, when known
  std::optional<Pen> pen_;            // the colours the terminal writes in, when known
  std::optional<int> visibility_;     // 0 hidden, 1 normal, 2 very visible
  std::optional<CursorShape> shape_;  // the shape last set
};

}  // namespace veltrano
