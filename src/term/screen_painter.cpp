#include "term/screen_painter.h"

#include <curses.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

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

// `text` in lines of at most `width`, broken at blanks; only a word longer than
// a line is cut.
std::vector<std::string> wrap_at_blanks(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    for (; word.size() > width; word.remove_prefix(width))
      lines.emplace_back(word.substr(0, width));
    line = word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The cost of a way that does not exist.
constexpr size_t kNoWay = static_cast<size_t>(-1) / 4;

// The cheapest of the ways a move is weighed by, and what it costs.
template <typename Way>
struct Cheapest {
  Way best{};
  size_t cost = kNoWay;
  template <typename Length>
  void consider(Way way, bool possible, Length length) {
    if (!possible) return;
    const size_t weighed = length();
    if (weighed < cost) {
      best = way;
      cost = weighed;
    }
  }
};

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

TerminalCapabilities TerminalCapabilities::current() {
  TerminalCapabilities c;
  c.cup = terminfo_string("cup");
  c.hpa = terminfo_string("hpa");
  c.vpa = terminfo_string("vpa");
  c.cuf = terminfo_string("cuf");
  c.cuf1 = terminfo_string("cuf1");
  c.cub = terminfo_string("cub");
  c.cub1 = terminfo_string("cub1");
  c.cud = terminfo_string("cud");
  c.cud1 = terminfo_string("cud1");
  c.cuu = terminfo_string("cuu");
  c.cuu1 = terminfo_string("cuu1");
  c.cr = terminfo_string("cr");
  c.clear = terminfo_string("clear");
  c.el = terminfo_string("el");
  c.sgr0 = terminfo_string("sgr0");
  c.bold = terminfo_string("bold");
  c.setaf = terminfo_string("setaf");
  c.setab = terminfo_string("setab");
  c.civis = terminfo_string("civis");
  c.cnorm = terminfo_string("cnorm");
  c.cvvis = terminfo_string("cvvis");
  c.ss = terminfo_string("Ss");
  const int colors = tigetnum("colors");
  c.colors = c.setaf.empty() || c.setab.empty() || colors < 8 ? 0 : colors;
  c.bce = tigetflag("bce") > 0;
  c.msgr = tigetflag("msgr") > 0;
  c.am = tigetflag("am") > 0;
  c.xenl = tigetflag("xenl") > 0;
  return c;
}

ScreenPainter::ScreenPainter(TerminalCapabilities capabilities, bool utf8)
    : caps_(std::move(capabilities)),
      utf8_(utf8),
      cup_(caps_.cup, Screen::kRows, Screen::kColumns),
      hpa_(caps_.hpa, Screen::kColumns),
      vpa_(caps_.vpa, Screen::kRows),
      cuf_(caps_.cuf, Screen::kColumns),
      cub_(caps_.cub, Screen::kColumns),
      cud_(caps_.cud, Screen::kRows),
      cuu_(caps_.cuu, Screen::kRows),
      setaf_(caps_.setaf, 16),
      setab_(caps_.setab, 16),
      ss_(caps_.ss, 8) {}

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
  for (int row = 1; row <= shown_rows; ++row)
    if (before == nullptr || !before->same_row(now, row)) paint_row(now, before, row, out);
  if (visible) put_cursor(now, out);
  shown_ = true;
}

void ScreenPainter::paint_size_message(std::string& out) {
  if (visibility_ != 0) out += caps_.civis;
  visibility_ = 0;
  paint_fill(kFill, out);
  // Ctrl-C is the one key the terminal takes while it is too small.
  const std::string message = "Veltrano needs a terminal of at least 80x24; this one is " +
                              std::to_string(columns_) + "x" + std::to_string(rows_) +
                              ". Enlarge it, or press Ctrl-C to quit.";
  const std::vector<std::string> lines = wrap_at_blanks(message, static_cast<size_t>(columns_));
  for (int row = 1; row <= rows_ && row <= static_cast<int>(lines.size()); ++row) {
    const std::string& line = lines[static_cast<size_t>(row) - 1];
    for (size_t i = 0; i < line.size(); ++i) {
      const int column = static_cast<int>(i) + 1;
      move_to(row, column, nullptr, out);
      put_cell(Cell{static_cast<uint8_t>(line[i]), kFill.foreground, kFill.background}, out);
      at_ = column == columns_ ? std::nullopt : std::optional<Position>({row, column + 1});
    }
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

size_t ScreenPainter::horizontal(int from, int to, std::string* out) {
  if (from == to) return 0;
  const int n = std::abs(to - from);
  enum Way { kNone, kHpa, kCuf, kCuf1, kCub, kCub1, kCr, kCrCuf };
  Cheapest<Way> cheapest;
  const auto consider = [&](Way way, bool possible, auto length) {
    cheapest.consider(way, possible, length);
  };
  consider(kHpa, !hpa_.empty(), [&] { return hpa_(to - 1).size(); });
  if (to > from) {
    consider(kCuf, !cuf_.empty(), [&] { return cuf_(n).size(); });
    consider(kCuf1, !caps_.cuf1.empty() && n <= 4, [&] { return caps_.cuf1.size() * n; });
  } else {
    consider(kCub, !cub_.empty(), [&] { return cub_(n).size(); });
    consider(kCub1, !caps_.cub1.empty() && n <= 4, [&] { return caps_.cub1.size() * n; });
  }
  consider(kCr, !caps_.cr.empty() && to == 1, [&] { return caps_.cr.size(); });
  consider(kCrCuf, !caps_.cr.empty() && to > 1 && !cuf_.empty(),
           [&] { return caps_.cr.size() + cuf_(to - 1).size(); });
  if (out == nullptr) return cheapest.cost;
  switch (cheapest.best) {
    case kHpa:
      *out += hpa_(to - 1);
      break;
    case kCuf:
      *out += cuf_(n);
      break;
    case kCuf1:
      *out += repeated(caps_.cuf1, n);
      break;
    case kCub:
      *out += cub_(n);
      break;
    case kCub1:
      *out += repeated(caps_.cub1, n);
      break;
    case kCr:
      *out += caps_.cr;
      break;
    case kCrCuf:
      *out += caps_.cr + cuf_(to - 1);
      break;
    case kNone:
      break;
  }
  return cheapest.cost;
}

size_t ScreenPainter::vertical(int from, int to, std::string* out) {
  if (from == to) return 0;
  const int n = std::abs(to - from);
  enum Way { kNone, kVpa, kCud, kCud1, kCuu, kCuu1 };
  Cheapest<Way> cheapest;
  const auto consider = [&](Way way, bool possible, auto length) {
    cheapest.consider(way, possible, length);
  };
  consider(kVpa, !vpa_.empty(), [&] { return vpa_(to - 1).size(); });
  if (to > from) {
    consider(kCud, !cud_.empty(), [&] { return cud_(n).size(); });
    consider(kCud1, !caps_.cud1.empty() && n <= 4, [&] { return caps_.cud1.size() * n; });
  } else {
    consider(kCuu, !cuu_.empty(), [&] { return cuu_(n).size(); });
    consider(kCuu1, !caps_.cuu1.empty() && n <= 4, [&] { return caps_.cuu1.size() * n; });
  }
  if (out == nullptr) return cheapest.cost;
  switch (cheapest.best) {
    case kVpa:
      *out += vpa_(to - 1);
      break;
    case kCud:
      *out += cud_(n);
      break;
    case kCud1:
      *out += repeated(caps_.cud1, n);
      break;
    case kCuu:
      *out += cuu_(n);
      break;
    case kCuu1:
      *out += repeated(caps_.cuu1, n);
      break;
    case kNone:
      break;
  }
  return cheapest.cost;
}

void ScreenPainter::move_to(int row, int column, const Screen* now, std::string& out) {
  if (at_ && at_->row == row && at_->column == column) return;
  enum Way { kAbsolute, kRelative, kRewrite } best = kAbsolute;
  size_t cost = cup_.length(row - 1, column - 1);
  if (at_) {
    const size_t across = horizontal(at_->column, column, nullptr);
    const size_t down = vertical(at_->row, row, nullptr);
    if (across != kNoWay && down != kNoWay && across + down < cost) {
      best = kRelative;
      cost = across + down;
    }
    // Writing again the few cells between is a move too, when they take the pen as it is.
    if (now != nullptr && at_->row == row && column > at_->column &&
        column - at_->column <= kLongestRewrite && (pen_ || caps_.colors == 0)) {
      size_t again = 0;
      for (int c = at_->column; c < column && again < cost; ++c) {
        const Cell& cell = now->cell(row, c);
        const bool fits = caps_.colors == 0 || (pen_->foreground == cell.foreground &&
                                                pen_->background == cell.background);
        again += fits ? cell_size(cell) : kNoWay;
      }
      if (again < cost) best = kRewrite;
    }
  }
  switch (best) {
    case kAbsolute:
      out += cup_(row - 1, column - 1);
      break;
    case kRelative:
      vertical(at_->row, row, &out);
      horizontal(at_->column, column, &out);
      break;
    case kRewrite:
      for (int c = at_->column; c < column; ++c) put_cell(now->cell(row, c), out);
      break;
  }
  at_ = Position{row, column};
}

size_t ScreenPainter::cell_size(const Cell& cell) const {
  if ((cell.code >= 32 && cell.code < 127) || !utf8_) return 1;
  const char32_t glyph = glyph_of(cell.code);
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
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
    out += setaf_(color(want.foreground));
  if (reset || pen_->background != want.background) out += setab_(color(want.background));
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
    // Some terminals' cvvis only makes a shown cursor stand out (tmux, screen):
    // a hidden one is shown first.
    if (!block || caps_.cvvis.empty() || visibility_ != 1) out += caps_.cnorm;
    if (block) out += caps_.cvvis;
    visibility_ = wanted;
  }
  if (!caps_.ss.empty() && shape_ != now.cursor_shape()) {
    // DECSCUSR: 4 a steady underline, 2 a steady block.
    out += ss_(block ? 2 : 4);
    shape_ = now.cursor_shape();
  }
}

}  // namespace veltrano
