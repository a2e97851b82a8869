#include "term/screen_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/glyphs.h"
#include "term/terminfo.h"

namespace veltrano {

namespace {

// The text palette's order (blue first) against the terminal's (red first).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What the terminal shows where nothing of ours is: blanks, light grey on black.
constexpr Cell kFill{' ', 7, 0};

// A gap longer than this is never rewritten to move the cursor across it: a
// move costs at most 8 bytes on the usual terminals (xterm's cup to row 25,
// column 80), so writing more cells again cannot win, and the weighing stays short.
constexpr int kLongestRewrite = 8;

// A one-step move (cuf1, cub1, cud1, cuu1) is repeated at most this often:
// each is at least one byte and a parameterised move is at most 8, so more
// repeats rarely win, and the weighing stays short.
constexpr int kMostRepeatedSteps = 4;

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

// The size message: the terminal's size goes between the two.
constexpr std::string_view kTooSmallBefore =
    "Veltrano needs a terminal of at least 80x24; this one is ";
constexpr std::string_view kTooSmallAfter = ". Enlarge it, or press Ctrl-C to quit.";
// Its longest, both sizes of ten digits; on a terminal one column wide, a row
// for each character.
constexpr int kLongestSizeMessage =
    static_cast<int>(kTooSmallBefore.size() + 10 + 1 + 10 + kTooSmallAfter.size());
static_assert(std::numeric_limits<int>::digits10 + 1 == 10);

// Every one-parameter move is made for each parameter below this: no move
// goes farther than across the screen or the size message (its cursor one
// past a line at most as long as the message, on at most as many rows).
constexpr int kMostAddressed = std::max(Screen::kColumns, kLongestSizeMessage) + 1;

// The colours drawn are the sixteen of the text palette.
constexpr int kColorsMade = 16;
// DECSCUSR's shapes are 0 to 6 (2 and 4 are drawn).
constexpr int kCursorShapesMade = 7;

// Rewriting a cell in another pen costs more than any move.
constexpr size_t kNoRewrite = static_cast<size_t>(-1) / 4;

// The first and last of a row's cells (from 1) whose bytes differ, of those
// from `from` to `to`; nothing when none does.
std::optional<std::pair<int, int>> differing_span(const Cell* was, const Cell* is, int from,
                                                  int to) {
  int first = from;
  int last = to;
  // Eight cells at a time where they are the same to the byte.
  constexpr int kBlock = 8;
  while (first + kBlock - 1 <= last &&
         std::memcmp(was + first - 1, is + first - 1, kBlock * sizeof(Cell)) == 0)
    first += kBlock;
  while (first <= last && was[first - 1] == is[first - 1]) ++first;
  if (first > last) return std::nullopt;
  while (last - kBlock + 1 > first &&
         std::memcmp(was + last - kBlock, is + last - kBlock, kBlock * sizeof(Cell)) == 0)
    last -= kBlock;
  while (was[last - 1] == is[last - 1]) --last;  // stops at `first` at the latest
  return std::pair(first, last);
}

}  // namespace

// As the constructor takes them.
constexpr FillIn kFillIns[] = {
    {"hpa", kMostAddressed},   {"vpa", kMostAddressed},
    {"cuf", kMostAddressed},   {"cub", kMostAddressed},
    {"cud", kMostAddressed},   {"cuu", kMostAddressed},
    {"setaf", kColorsMade},    {"setab", kColorsMade},
    {"Ss", kCursorShapesMade}, {"cup", Screen::kRows, Screen::kColumns},
    {"cup", kMostAddressed},
};

std::span<const FillIn> ScreenPainter::fill_ins() { return kFillIns; }

ScreenPainter::ScreenPainter(TerminalCapabilities capabilities, bool utf8)
    : caps_(std::move(capabilities)),
      utf8_(utf8),
      hpa_(caps_.hpa, kMostAddressed),
      vpa_(caps_.vpa, kMostAddressed),
      cuf_(caps_.cuf, kMostAddressed),
      cub_(caps_.cub, kMostAddressed),
      cud_(caps_.cud, kMostAddressed),
      cuu_(caps_.cuu, kMostAddressed),
      setaf_(caps_.setaf, kColorsMade),
      setab_(caps_.setab, kColorsMade),
      ss_(caps_.ss, kCursorShapesMade),
      cup_(caps_.cup, Screen::kRows, Screen::kColumns),
      cup_first_column_(caps_.cup, kMostAddressed) {}

void ScreenPainter::set_size(int height, int width) {
  if (height == rows_ && width == columns_) return;
  rows_ = height;
  columns_ = width;
  shown_ = false;
}

void ScreenPainter::forget() {
  shown_ = false;
  at_.reset();
  pen_.reset();
  visibility_.reset();
  shape_.reset();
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
  if (before == nullptr) {
    for (int row = 1; row <= shown_rows; ++row) paint_row(now, nullptr, row, out);
  } else {
    // Only the rows written can differ: those are looked at, lowest first.
    const uint32_t shown = (uint32_t{1} << shown_rows) - 1;
    for (uint32_t rows = now.written_rows() & shown; rows != 0; rows &= rows - 1) {
      const int row = std::countr_zero(rows) + 1;
      paint_row(now, before, row, out);  // nothing when the row is the same
    }
  }
  if (visible) put_cursor(now, out);
  shown_ = true;
}

void ScreenPainter::paint_size_message(std::string& out) {
  if (visibility_ != 0) out += caps_.civis;
  visibility_ = 0;
  paint_fill(kFill, out);
  // Ctrl-C is the one key the terminal takes while it is too small.
  const std::string message = std::string(kTooSmallBefore) + std::to_string(columns_) + "x" +
                              std::to_string(rows_) + std::string(kTooSmallAfter);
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
  // Only what the program shows is filled: a terminal may claim any size.
  const int fill_rows = std::min(rows_, Screen::kRows);
  const int fill_columns = std::min(columns_, Screen::kColumns);
  const bool erases_in_pen = caps_.colors == 0 || caps_.bce;
  if (!caps_.clear.empty()) {
    out += caps_.clear;
    at_ = Position{1, 1};
    if (erases_in_pen) return;
  } else if (erases_in_pen && !caps_.ed.empty()) {
    move_to(1, 1, nullptr, out);
    out += caps_.ed;
    return;
  } else if (erases_in_pen && !caps_.el.empty()) {
    for (int row = 1; row <= fill_rows; ++row) {
      move_to(row, 1, nullptr, out);
      out += caps_.el;
    }
    return;
  }
  // Erasing gives the terminal's own background here, or there is no erasing:
  // blanks are written instead.
  for (int row = 1; row <= fill_rows; ++row) {
    move_to(row, 1, nullptr, out);
    // Writing the bottom right cell would scroll the whole terminal.
    const bool corner = row == rows_ && fill_columns == columns_ && caps_.am && !caps_.xenl;
    out.append(static_cast<size_t>(corner ? fill_columns - 1 : fill_columns), ' ');
    at_.reset();
  }
}

void ScreenPainter::paint_row(const Screen& now, const Screen* before, int row, std::string& out) {
  const Cell* const is = &now.cell(row, 1);
  const Cell* const was = before ? &before->cell(row, 1) : nullptr;
  const auto old = [&](int column) { return was ? was[column - 1] : kFill; };
  int first = 1;
  int last = Screen::kColumns;
  if (before != nullptr) {
    // Only the columns written since can differ, and cells the same to the
    // byte look the same: only the span between the first and the last that
    // differ is looked at cell by cell.
    const auto span = differing_span(was, is, now.first_written(row), now.last_written(row));
    if (!span) return;
    first = span->first;
    last = span->second;
  }
  // The rest of the row blank is erased at once where the terminal erases in
  // the blank's background (and that is shorter).
  const bool erases = !caps_.el.empty() && (caps_.colors == 0 || caps_.bce);
  for (int column = first; column <= last; ++column) {
    const Cell& cell = is[column - 1];
    if (same_look(old(column), cell)) continue;
    const bool erase_usable = erases && (caps_.colors == 0 || columns_ == Screen::kColumns ||
                                         cell.background == kFill.background);
    // Nothing past `last` differs, so a span that short is never worth erasing.
    const bool may_pay = caps_.el.size() < static_cast<size_t>(last - column + 1);
    if (erase_usable && may_pay && (cell.code == ' ' || cell.code == 0)) {
      int last_changed = 0;
      bool blank_to_end = true;
      for (int c = column; c <= Screen::kColumns && blank_to_end; ++c) {
        blank_to_end = same_look(is[c - 1], cell);
        if (!same_look(old(c), is[c - 1])) last_changed = c;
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
    if (column == columns_)
      at_.reset();
    else
      at_ = Position{row, column + 1};
  }
}

ScreenPainter::Way ScreenPainter::horizontal(int from, int to) {
  if (from == to) return kStay;
  // Offered in the order preferred at the same cost, each only when possible;
  // every parameter is below the limits the strings were made for (kMostAddressed).
  Cheapest best;
  if (made(hpa_, to - 1)) best.offer({true, {}, hpa_(to - 1)});
  const bool forward = to > from;
  offer_steps(best, forward ? cuf_ : cub_, forward ? caps_.cuf1 : caps_.cub1, std::abs(to - from));
  if (!caps_.cr.empty() && to == 1) best.offer({true, caps_.cr, {}});
  if (!caps_.cr.empty() && to > 1 && made(cuf_, to - 1)) best.offer({true, caps_.cr, cuf_(to - 1)});
  return best.way;
}

ScreenPainter::Way ScreenPainter::vertical(int from, int to) {
  if (from == to) return kStay;
  Cheapest best;
  if (made(vpa_, to - 1)) best.offer({true, {}, vpa_(to - 1)});
  const bool down = to > from;
  offer_steps(best, down ? cud_ : cuu_, down ? caps_.cud1 : caps_.cuu1, std::abs(to - from));
  return best.way;
}

void ScreenPainter::offer_steps(Cheapest& best, const FilledIn& move, const std::string& step,
                                int n) {
  if (made(move, n)) best.offer({true, {}, move(n)});
  if (!step.empty() && n <= kMostRepeatedSteps) best.offer({true, {}, step, n});
}

void ScreenPainter::take(const Way& way, std::string& out) {
  out += way.prefix;
  for (int i = 0; i < way.times; ++i) out += way.step;
}

bool ScreenPainter::made(const FilledIn& strings, int first, int second) {
  if (strings.empty()) return false;
  if (strings.made(first, second)) return true;
  ++unmade_asked_;
  return false;
}

std::string_view ScreenPainter::string(const FilledIn& strings, int parameter) {
  return made(strings, parameter) ? strings(parameter) : std::string_view();
}

std::optional<std::string_view> ScreenPainter::cup(int row, int column) {
  if (cup_.empty()) return std::string_view();  // a terminal that cannot be used
  if (cup_.made(row, column)) return cup_(row, column);
  if (column == 0 && cup_first_column_.made(row)) return cup_first_column_(row);
  ++unmade_asked_;
  return std::nullopt;
}

void ScreenPainter::move_elsewhere(int row, int column, const Screen* now, std::string& out) {
  // The cheapest move by the terminal's own strings, as weighed before, or now.
  const size_t start = out.size();
  size_t cost = 0;
  KnownMove* known = at_ ? &known_move(row, column) : nullptr;
  if (known != nullptr && known->from_row == at_->row && known->from_column == at_->column &&
      known->to_row == row && known->to_column == column) {
    if (known->size == 1)
      out += known->bytes[0];
    else
      out.append(known->bytes, known->size);
    cost = known->size;
  } else {
    const int unmade_before = unmade_asked_;
    cost = weigh_move(row, column, out);
    // Kept only when nothing asked for was missing (the count of those stays
    // true) and it is short enough.
    const size_t size = out.size() - start;
    if (known != nullptr && unmade_asked_ == unmade_before && size <= kKnownMoveBytes) {
      *known = KnownMove{static_cast<int16_t>(at_->row), static_cast<int16_t>(at_->column),
                         static_cast<int16_t>(row), static_cast<int16_t>(column),
                         static_cast<uint8_t>(size)};
      out.copy(known->bytes, size, start);
    }
  }
  // Writing again the few cells between is a move too, when they take the pen as it is.
  if (now != nullptr && at_ && at_->row == row && column > at_->column &&
      column - at_->column <= kLongestRewrite && (pen_ || caps_.colors == 0)) {
    size_t again = 0;
    for (int c = at_->column; c < column && again < cost; ++c) {
      const Cell& cell = now->cell(row, c);
      const bool fits = caps_.colors == 0 || (pen_->foreground == cell.foreground &&
                                              pen_->background == cell.background);
      again += fits ? cell_size(cell) : kNoRewrite;
    }
    if (again < cost) {
      out.resize(start);
      for (int c = at_->column; c < column; ++c) put_cell(now->cell(row, c), out);
    }
  }
  at_ = Position{row, column};
}

size_t ScreenPainter::weigh_move(int row, int column, std::string& out) {
  const std::optional<std::string_view> absolute = cup(row - 1, column - 1);
  const size_t cost = absolute ? absolute->size() : kNoRewrite;
  if (at_) {
    const Way across = horizontal(at_->column, column);
    const Way down = vertical(at_->row, row);
    if (across.possible && down.possible && across.cost() + down.cost() < cost) {
      take(down, out);
      take(across, out);
      return across.cost() + down.cost();
    }
  }
  if (absolute) out += *absolute;
  return cost;
}

size_t ScreenPainter::cell_size(const Cell& cell) const {
  if ((cell.code >= 32 && cell.code < 127) || !utf8_) return 1;
  const char32_t glyph = glyph_of(cell.code);
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

void ScreenPainter::change_pen(const Cell& cell, std::string& out) {
  const Pen want{cell.foreground, cell.background};
  const bool sixteen = caps_.colors >= 16;
  const auto color = [&](uint8_t c) { return kAnsiColor[c & 7] + (sixteen && (c & 8) ? 8 : 0); };
  // Eight colours: bright is bold, which only sgr0 takes away again.
  const bool bold_now = !sixteen && pen_ && (pen_->foreground & 8);
  const bool bold_wanted = !sixteen && (want.foreground & 8);
  const bool reset = !pen_ || (bold_now && !bold_wanted);
  if (reset) out += caps_.sgr0;
  if (bold_wanted && (reset || !bold_now)) out += caps_.bold;
  if (reset || color(pen_->foreground) != color(want.foreground))
    out += string(setaf_, color(want.foreground));
  if (reset || pen_->background != want.background) out += string(setab_, color(want.background));
  pen_ = want;
}

void ScreenPainter::put_glyph(const Cell& cell, std::string& out) const {
  if (utf8_) {
    append_utf8(out, glyph_of(cell.code));
  } else {
    out += cell.code == 0 ? ' ' : '?';  // the locale has no glyph for it: a printable stand-in
  }
}

void ScreenPainter::place_cursor(const Screen& now, std::string& out) {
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
    out += string(ss_, block ? 2 : 4);
    shape_ = now.cursor_shape();
  }
}

}  // namespace veltrano
