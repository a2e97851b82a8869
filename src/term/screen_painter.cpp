#include "term/screen_painter.h"

#include <curses.h>

#include <algorithm>
#include <utility>

#include "console/glyphs.h"
#include "term/terminfo.h"

namespace veltrano {

namespace {

// The text palette's order (blue first) against the terminal's (red first).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What the terminal shows where nothing of ours is: blanks, light grey on black.
constexpr Cell kFill{' ', 7, 0};

// A gap longer than this is never rewritten to move the cursor across it.
constexpr int kLongestRewrite = 8;

std::string string_capability(const char* name) { return terminfo_string(name); }

std::string with(const std::string& capability, int a, int b = 0) {
  return with_parameters(capability, a, b);
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The shortest of the candidates that exist; nullopt when none does.
std::optional<std::string> shortest(std::initializer_list<std::optional<std::string>> options) {
  std::optional<std::string> best;
  for (const std::optional<std::string>& o : options)
    if (o && (!best || o->size() < best->size())) best = o;
  return best;
}

std::optional<std::string> nonempty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

TerminalCapabilities TerminalCapabilities::current() {
  TerminalCapabilities c;
  c.cup = string_capability("cup");
  c.hpa = string_capability("hpa");
  c.vpa = string_capability("vpa");
  c.cuf = string_capability("cuf");
  c.cuf1 = string_capability("cuf1");
  c.cub = string_capability("cub");
  c.cub1 = string_capability("cub1");
  c.cud = string_capability("cud");
  c.cud1 = string_capability("cud1");
  c.cuu = string_capability("cuu");
  c.cuu1 = string_capability("cuu1");
  c.cr = string_capability("cr");
  c.clear = string_capability("clear");
  c.el = string_capability("el");
  c.sgr0 = string_capability("sgr0");
  c.bold = string_capability("bold");
  c.setaf = string_capability("setaf");
  c.setab = string_capability("setab");
  c.civis = string_capability("civis");
  c.cnorm = string_capability("cnorm");
  c.cvvis = string_capability("cvvis");
  c.ss = string_capability("Ss");
  const int colors = tigetnum("colors");
  c.colors = c.setaf.empty() || c.setab.empty() || colors < 8 ? 0 : colors;
  c.bce = tigetflag("bce") > 0;
  c.msgr = tigetflag("msgr") > 0;
  c.am = tigetflag("am") > 0;
  c.xenl = tigetflag("xenl") > 0;
  return c;
}

ScreenPainter::ScreenPainter(TerminalCapabilities capabilities, bool utf8)
    : caps_(std::move(capabilities)), utf8_(utf8) {}

void ScreenPainter::set_size(int height, int width) {
  if (height == rows_ && width == columns_) return;
  rows_ = height;
  columns_ = width;
  shown_ = false;
}

bool ScreenPainter::too_small() const {
  return columns_ < Screen::kColumns || rows_ < Screen::kScrollRows;
}

void ScreenPainter::forget() {
  shown_ = false;
  at_.reset();
  pen_.reset();
  visibility_.reset();
  shape_.reset();
}

bool ScreenPainter::same_look(const Cell& a, const Cell& b) const {
  const bool blank = (a.code == ' ' || a.code == 0) && (b.code == ' ' || b.code == 0);
  if (caps_.colors == 0) return a.code == b.code || blank;
  // A blank shows only its background.
  if (blank) return a.background == b.background;
  return a == b;
}

void ScreenPainter::paint(const Screen& now, const Screen* before, std::string& out) {
  if (too_small()) {
    paint_size_message(out);
    return;
  }
  const int shown_rows = std::min(rows_, Screen::kRows);  // 24 rows: row 25 is not shown
  const bool visible = now.cursor_visible() && now.row() <= shown_rows;
  if (!visible && visibility_ != 0) {  // hidden before anything moves
    out += caps_.civis;
    visibility_ = 0;
  }
  if (before == nullptr || !shown_) {
    const Cell& first = now.cell(1, 1);
    paint_fill(first.background == kFill.background ? first : kFill, out);
    before = nullptr;
  }
  for (int row = 1; row <= shown_rows; ++row) paint_row(now, before, row, out);
  if (visible) put_cursor(now, out);
  shown_ = true;
}

void ScreenPainter::paint_size_message(std::string& out) {
  if (visibility_ != 0) out += caps_.civis;
  visibility_ = 0;
  paint_fill(kFill, out);
  const std::string message = "Veltrano needs a terminal of at least 80x24; this one is " +
                              std::to_string(columns_) + "x" + std::to_string(rows_) + ".";
  for (size_t i = 0; i < message.size(); ++i) {
    const int row = static_cast<int>(i) / columns_ + 1;
    const int column = static_cast<int>(i) % columns_ + 1;
    if (row > rows_) break;
    move_to(row, column, nullptr, out);
    put_cell(Cell{static_cast<uint8_t>(message[i]), kFill.foreground, kFill.background}, out);
    at_ = column == columns_ ? std::nullopt : std::optional<Position>({row, column + 1});
  }
  shown_ = false;  // what was under it is gone
}

void ScreenPainter::paint_fill(const Cell& pen, std::string& out) {
  if (!pen_ && caps_.colors == 0) out += caps_.sgr0;
  set_pen(pen, out);
  out += caps_.clear;
  at_ = Position{1, 1};
  if (caps_.colors == 0 || caps_.bce) return;
  // Erasing gives the terminal's own background here: blanks are written instead.
  for (int row = 1; row <= rows_; ++row) {
    move_to(row, 1, nullptr, out);
    const bool last_row = row == rows_;
    const int count = last_row && caps_.am && !caps_.xenl ? columns_ - 1 : columns_;
    out.append(static_cast<size_t>(count), ' ');
    at_.reset();
  }
}

void ScreenPainter::paint_row(const Screen& now, const Screen* before, int row, std::string& out) {
  const auto old = [&](int column) { return before ? before->cell(row, column) : kFill; };
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell& cell = now.cell(row, column);
    if (same_look(old(column), cell)) continue;
    // The rest of the row blank: erased at once when that is shorter.
    const bool erase_usable =
        !caps_.el.empty() &&
        (caps_.colors == 0 ||
         (caps_.bce && (columns_ == Screen::kColumns || cell.background == kFill.background)));
    if (erase_usable && (cell.code == ' ' || cell.code == 0)) {
      int last_changed = 0;
      bool blank_to_end = true;
      for (int c = column; c <= Screen::kColumns && blank_to_end; ++c) {
        blank_to_end = same_look(now.cell(row, c), cell);
        if (!same_look(old(c), now.cell(row, c))) last_changed = c;
      }
      if (blank_to_end && caps_.el.size() < static_cast<size_t>(last_changed - column + 1)) {
        move_to(row, column, &now, out);
        set_pen(cell, out);
        out += caps_.el;
        return;
      }
    }
    // Writing the bottom right cell would scroll the whole terminal.
    if (row == rows_ && column == columns_ && caps_.am && !caps_.xenl) return;
    move_to(row, column, &now, out);
    set_pen(cell, out);
    put_cell(cell, out);
    at_ = column == columns_ ? std::nullopt : std::optional<Position>({row, column + 1});
  }
}

std::string ScreenPainter::horizontal(int from, int to) const {
  if (from == to) return {};
  const int n = std::abs(to - from);
  std::optional<std::string> best = shortest({
      nonempty(with(caps_.hpa, to - 1)),
      to > from ? nonempty(with(caps_.cuf, n)) : std::nullopt,
      to > from && n <= 4 && !caps_.cuf1.empty() ? nonempty(repeated(caps_.cuf1, n)) : std::nullopt,
      to < from ? nonempty(with(caps_.cub, n)) : std::nullopt,
      to < from && n <= 4 && !caps_.cub1.empty() ? nonempty(repeated(caps_.cub1, n)) : std::nullopt,
      !caps_.cr.empty() && to == 1 ? nonempty(caps_.cr) : std::nullopt,
      !caps_.cr.empty() && to > 1 && !caps_.cuf.empty()
          ? nonempty(caps_.cr + with(caps_.cuf, to - 1))
          : std::nullopt,
  });
  return best.value_or(std::string());
}

std::string ScreenPainter::vertical(int from, int to) const {
  if (from == to) return {};
  const int n = std::abs(to - from);
  std::optional<std::string> best = shortest({
      nonempty(with(caps_.vpa, to - 1)),
      to > from ? nonempty(with(caps_.cud, n)) : std::nullopt,
      to > from && n <= 4 && !caps_.cud1.empty() ? nonempty(repeated(caps_.cud1, n)) : std::nullopt,
      to < from ? nonempty(with(caps_.cuu, n)) : std::nullopt,
      to < from && n <= 4 && !caps_.cuu1.empty() ? nonempty(repeated(caps_.cuu1, n)) : std::nullopt,
  });
  return best.value_or(std::string());
}

void ScreenPainter::move_to(int row, int column, const Screen* now, std::string& out) {
  if (at_ && at_->row == row && at_->column == column) return;
  std::string best = with(caps_.cup, row - 1, column - 1);
  if (at_) {
    const std::string across = horizontal(at_->column, column);
    const std::string down = vertical(at_->row, row);
    const bool possible =
        (across.empty() == (at_->column == column)) && (down.empty() == (at_->row == row));
    if (possible && down.size() + across.size() < best.size()) best = down + across;
    // Writing again the few cells between is a move too, when they take the pen as it is.
    if (now != nullptr && at_->row == row && column > at_->column &&
        column - at_->column <= kLongestRewrite && (pen_ || caps_.colors == 0)) {
      std::string again;
      bool fits = true;
      for (int c = at_->column; c < column && fits; ++c) {
        const Cell& cell = now->cell(row, c);
        fits = caps_.colors == 0 ||
               (pen_->foreground == cell.foreground && pen_->background == cell.background);
        if (fits) put_cell(cell, again);
      }
      if (fits && again.size() < best.size()) best = again;
    }
  }
  out += best;
  at_ = Position{row, column};
}

void ScreenPainter::set_pen(const Cell& cell, std::string& out) {
  if (caps_.colors == 0) return;
  const Pen want{cell.foreground, cell.background};
  if (pen_ == want) return;
  const bool sixteen = caps_.colors >= 16;
  const auto color = [&](uint8_t c) { return kAnsiColor[c & 7] + (sixteen && (c & 8) ? 8 : 0); };
  // Eight colours: bright is bold, which only sgr0 takes away again.
  const bool bold_now = !sixteen && pen_ && (pen_->foreground & 8);
  const bool bold_wanted = !sixteen && (want.foreground & 8);
  const bool reset = !pen_ || (bold_now && !bold_wanted);
  if (reset) out += caps_.sgr0;
  if (bold_wanted && (reset || !bold_now)) out += caps_.bold;
  if (reset || color(pen_->foreground) != color(want.foreground))
    out += with(caps_.setaf, color(want.foreground));
  if (reset || pen_->background != want.background)
    out += with(caps_.setab, color(want.background));
  pen_ = want;
}

void ScreenPainter::put_cell(const Cell& cell, std::string& out) const {
  if (cell.code >= 32 && cell.code < 127) {
    out += static_cast<char>(cell.code);
  } else if (utf8_) {
    append_utf8(out, glyph_of(cell.code));
  } else {
    out += cell.code == 0 ? ' ' : '?';  // the locale has no glyph for it: a printable stand-in
  }
}

void ScreenPainter::put_cursor(const Screen& now, std::string& out) {
  move_to(now.row(), std::min(now.column(), Screen::kColumns), &now, out);
  const bool block = now.cursor_shape() == CursorShape::kBlock;
  const int wanted = block ? 2 : 1;
  if (visibility_ != wanted) {
    out += block && !caps_.cvvis.empty() ? caps_.cvvis : caps_.cnorm;
    visibility_ = wanted;
  }
  if (!caps_.ss.empty() && shape_ != now.cursor_shape()) {
    // DECSCUSR: 4 a steady underline, 2 a steady block.
    out += with(caps_.ss, block ? 2 : 4);
    shape_ = now.cursor_shape();
  }
}

}  // namespace veltrano
