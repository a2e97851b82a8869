/*
 * Prices the step from one screen to the next without sending anything: cells are walked in row
 * order, those already right skipped, and the bytes for moving to, colouring and drawing the rest
 * added up. A simulated cursor and pen carry over from cell to cell, so each price depends on what
 * was written before. The cursor's final place and look are priced last. Successive frames need
 * calls in display order, since shape_set carries over between them.
 */
#include "least_bytes.h"

#include <algorithm>
#include <optional>
#include <string>

#include "screen/glyphs.h"

namespace veltrano::bench {

namespace {

size_t digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

size_t glyph_bytes(const Cell& cell) {
  if (cell.code >= 32 && cell.code < 127) return 1;
  std::string text;
  append_utf8(text, glyph_of(cell.code));
  return text.size();
}

struct Position {
  int row;
  int column;  // 81: just wrote column 80, where the terminal's cursor is not known
};

// xterm-256color: cup, hpa, vpa, cuf, cub, cud, cuu, cr, bs, lf.
size_t horizontal(int from, int to) {
  if (from == to) return 0;
  size_t best = 3 + digits(to);                                                      // hpa
  if (to == 1) best = 1;                                                             // cr
  if (to > from) best = std::min(best, to - from == 1 ? 3 : 3 + digits(to - from));  // cuf
  // Backspaces cost a byte each and win up to three columns, as cub needs at least four bytes:
  // from 12 to 10 is 2 bytes, against 5 for hpa.
  if (to < from)
    best = std::min(best, from - to <= 3 ? static_cast<size_t>(from - to)     // bs
                                         : 3 + digits(from - to));            // cub
  if (to > 1) best = std::min(best, 1 + (to == 2 ? 3 : 3 + digits(to - 1)));  // cr, cuf
  return best;
}

size_t vertical(int from, int to) {
  if (from == to) return 0;
  size_t best = 3 + digits(to);                                                      // vpa
  // A line feed is counted as keeping the column, so move_cost can add the horizontal part
  // separately.
  if (to > from) best = std::min(best, static_cast<size_t>(to - from));              // lf
  if (to < from) best = std::min(best, from - to == 1 ? 3 : 3 + digits(from - to));  // cuu
  return best;
}

size_t move_cost(Position from, Position to, size_t rewrite) {
  const size_t cup = to.row == 1 && to.column == 1 ? 3 : 4 + digits(to.row) + digits(to.column);
  // Past column 80 the relative moves have no known starting point, so the absolute one is taken:
  // to row 12, column 40 it costs 4 + 2 + 2 = 8 bytes.
  if (from.column > Screen::kColumns) return cup;
  if (from.row == to.row && from.column == to.column) return 0;
  size_t best = cup;
  best = std::min(best, vertical(from.row, to.row) + horizontal(from.column, to.column));
  if (from.row == to.row && to.column > from.column) best = std::min(best, rewrite);
  return best;
}

size_t rewrite_cost(const Screen& now, Position at, int row, int column,
                    const std::optional<std::pair<int, int>>& pen) {
  if (at.row != row || at.column > Screen::kColumns || column < at.column) return 1000;
  size_t cost = 0;
  for (int c = at.column; c < column; ++c) {
    const Cell& same = now.cell(row, c);
    // 1000 exceeds any real move, so a cell in other colours, or an unknown pen, rules rewriting
    // out when move_cost takes the minimum.
    cost += pen == std::pair<int, int>(same.foreground, same.background) ? glyph_bytes(same) : 1000;
  }
  return cost;
}

}  // namespace

size_t least_bytes(const Screen* before, const Screen& now, std::optional<CursorShape>& shape_set) {
  const Screen blank = [] {
    Screen s;
    s.set_colors(15, 0);
    s.clear();
    return s;
  }();
  const Screen& old = before != nullptr ? *before : blank;
  size_t total = 0;
  std::optional<std::pair<int, int>> pen;
  Position at{1, 1};
  if (before == nullptr) total += 7;  // home and clear, in the colours set below
  if (before != nullptr) {
    at = {old.row(), std::min(old.column(), Screen::kColumns)};
    pen = std::pair(15, 0);
  }
  const auto colour_cost = [&](const Cell& cell) -> size_t {
    const std::pair<int, int> colours(cell.foreground, cell.background);
    if (pen == colours) return 0;
    pen = colours;
    return 10;  // setaf 90..97 or 30..37, setab 40..47
  };
  if (before == nullptr) total += colour_cost(Cell{' ', 15, 0});
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = now.cell(row, column);
      if (cell == old.cell(row, column)) continue;
      // Rewriting the unchanged cells between is one way there.
      const size_t rewrite = rewrite_cost(now, at, row, column, pen);
      total += move_cost(at, {row, column}, rewrite);
      // The rest of the row blank: erased to its end at once.
      bool blank_to_end = cell.code == ' ';
      for (int c = column; blank_to_end && c <= Screen::kColumns; ++c)
        blank_to_end = now.cell(row, c) == cell;
      size_t run = 0;
      for (int c = column; blank_to_end && c <= Screen::kColumns; ++c)
        if (!(now.cell(row, c) == old.cell(row, c))) ++run;
      // Called after the move is priced: cells rewritten on the way must match the pen as it was.
      total += colour_cost(cell);
      // Erasing takes 3 bytes, so it pays only from four changed cells on; unchanged blanks do not
      // count. With 8 changed among the last 11, 3 bytes replace 8. The erase leaves the cursor at
      // its first cell.
      if (blank_to_end && run > 3) {
        total += 3;
        at = {row, column};
        column = Screen::kColumns;
        continue;
      }
      total += glyph_bytes(cell);
      // Writing column 80 leaves 81 here, which makes the next move absolute.
      at = {row, column + 1};
    }
  }
  const bool was_visible = before != nullptr && old.cursor_visible();
  if (now.cursor_visible()) {
    const int column = std::min(now.column(), Screen::kColumns);
    total += move_cost(at, {now.row(), column}, rewrite_cost(now, at, now.row(), column, pen));
    const bool block = now.cursor_shape() == CursorShape::kBlock;
    const bool reshaped = before == nullptr || old.cursor_shape() != now.cursor_shape();
    if (!was_visible || reshaped) total += block ? 10 : 13;  // cvvis or cnorm
    if (shape_set != now.cursor_shape()) total += 5;         // Ss
    // Updated only while the cursor is shown: a shape changed while hidden is charged at the next
    // showing.
    shape_set = now.cursor_shape();
  } else if (was_visible || before == nullptr) {
    total += 6;  // civis
  }
  return total;
}

}  // namespace veltrano::bench
