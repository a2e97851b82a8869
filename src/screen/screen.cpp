/*
 * Keeps a grid of coloured character cells with a cursor, and for each row the span of columns
 * written. Text passes through put, which wraps and, through end_line, scrolls the first
 * kScrollRows rows; blanking goes through fill_blank. Both report the cells they change to mark,
 * and same_in and take_from use the spans to compare or copy only those columns. That shortcut
 * holds only while the two screens agree outside the spans.
 */
#include "screen/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace veltrano {

Screen::Screen() {
  // Each row starts as written across its full width, so a first comparison or copy over the spans
  // skips nothing.
  cells_.fill(Cell{});
  first_written_.fill(1);
  last_written_.fill(kColumns);
}

void Screen::clear() {
  fill_blank(0, kRows * kColumns);
  draw_function_key_line();
  row_ = 1;
  column_ = 1;
}

void Screen::set_colors(int foreground, int background) {
  foreground_ = static_cast<uint8_t>(foreground & 15);
  background_ = static_cast<uint8_t>(background & 15);
}

void Screen::write(std::string_view text) {
  // A text too long for the rest of the row starts on a new one; at column 1 nothing is gained by
  // moving, so put wraps it there.
  if (text.size() > static_cast<size_t>(kColumns + 1 - column_) && column_ != 1) end_line();
  put(text);
}

void Screen::write_line(std::string_view text) {
  write(text);
  end_line();
}

void Screen::put(std::string_view text) {
  while (!text.empty()) {
    // A row filled exactly leaves column_ at kColumns + 1. Wrapping waits for more text, so an
    // end_line that follows adds no empty row.
    if (column_ > kColumns) end_line();
    // As much as the row holds, in one go.
    const size_t count = std::min(text.size(), static_cast<size_t>(kColumns + 1 - column_));
    Cell* cell = &cells_[index(row_, column_)];
    for (size_t i = 0; i < count; ++i)
      cell[i] = Cell{static_cast<uint8_t>(text[i]), foreground_, background_};
    mark(row_, column_, column_ + static_cast<int>(count) - 1);
    column_ += static_cast<int>(count);
    text.remove_prefix(count);
  }
}

void Screen::end_line() {
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
    return;
  }
  // Source and target overlap, which front-to-back copying allows because the target begins first;
  // rows below kScrollRows stay put.
  std::copy(cells_.begin() + kColumns, cells_.begin() + kScrollRows * kColumns, cells_.begin());
  mark(1, kScrollRows);
  blank_row(kScrollRows);
  row_ = kScrollRows;
  ++scrolls_;
}

void Screen::set_function_key_line(bool on) {
  function_key_line_ = on;
  draw_function_key_line();
}

std::string Screen::row_text(int row) const {
  std::string text(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column)
    text[static_cast<size_t>(column - 1)] = static_cast<char>(cell(row, column).code);
  return text;
}

bool Screen::operator==(const Screen& other) const {
  return std::memcmp(cells_.data(), other.cells_.data(), sizeof cells_) == 0 && same_state(other);
}

// Bit 0 stands for row 1, so a `rows` of 5 checks rows 1 and 3.
bool Screen::same_in(const Screen& other, uint32_t rows) const {
  if (!same_state(other)) return false;
  // Row by row of those set, lowest first, the columns written here.
  for (rows &= kAllRows; rows != 0; rows &= rows - 1)
    if (!same_written(other, std::countr_zero(rows) + 1)) return false;
  return true;
}

void Screen::take_from(const Screen& other, uint32_t rows) {
  // Of each row, the columns written in `other`: the rest is the same already.
  for (rows &= kAllRows; rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows) + 1;
    const int first = other.first_written(row);
    const size_t count = static_cast<size_t>(other.last_written(row) - first + 1);
    std::memcpy(&cells_[index(row, first)], &other.cells_[index(row, first)], count * sizeof(Cell));
  }
  row_ = other.row_;
  column_ = other.column_;
  foreground_ = other.foreground_;
  background_ = other.background_;
  function_key_line_ = other.function_key_line_;
  cursor_visible_ = other.cursor_visible_;
  cursor_shape_ = other.cursor_shape_;
  scrolls_ = other.scrolls_;
}

bool Screen::same_written(const Screen& other, int row) const {
  const int first = first_written(row);
  const size_t count = static_cast<size_t>(last_written(row) - first + 1);
  return std::memcmp(&cells_[index(row, first)], &other.cells_[index(row, first)],
                     count * sizeof(Cell)) == 0;
}

bool Screen::same_row(const Screen& other, int row) const {
  return std::memcmp(&cells_[index(row, 1)], &other.cells_[index(row, 1)],
                     kColumns * sizeof(Cell)) == 0;
}

void Screen::blank_row(int row) { fill_blank(index(row, 1), kColumns); }

void Screen::fill_blank(int first, int count) {
  // One cell set, then copied in doubling blocks: a few memcpy calls, not a
  // loop over three-byte cells.
  if (count <= 0) return;
  const int first_row = first / kColumns + 1;
  const int last_row = (first + count - 1) / kColumns + 1;
  if (first_row == last_row)
    mark(first_row, first % kColumns + 1, (first + count - 1) % kColumns + 1);
  else
    mark(first_row, last_row);
  Cell* cells = cells_.data() + first;
  cells[0] = Cell{' ', foreground_, background_};
  for (int done = 1; done < count;) {
    // A block is no longer than what is already filled, so the ranges of memcpy never overlap: a
    // count of 10 copies 1, 2, 4 and then 2 cells.
    const int block = std::min(done, count - done);
    std::memcpy(cells + done, cells, static_cast<size_t>(block) * sizeof(Cell));
    done += block;
  }
}

void Screen::draw_function_key_line() {
  blank_row(kRows);
  if (!function_key_line_) return;
  for (int key = 1; key <= 10; ++key) {
    // Each key has eight columns, so 10 starts at column 73. Only the code changes, which keeps
    // the blanked row's colours, and blank_row has already marked the whole row.
    const std::string number = std::to_string(key);
    for (size_t i = 0; i < number.size(); ++i)
      cells_[index(kRows, (key - 1) * 8 + 1 + static_cast<int>(i))].code =
          static_cast<uint8_t>(number[i]);
  }
}

}  // namespace veltrano
