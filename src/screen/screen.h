// The in-memory text screen: 25 rows of 80 cells, a cursor and colours. Every
// page draws here; a display shows it on a real terminal or nowhere.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace veltrano {

struct Cell {
  uint8_t code = ' ';  // character code; codes 1..31 and 127..255 show as glyphs
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};
// Screens are compared and copied as whole arrays of bytes.
static_assert(sizeof(Cell) == 3 && std::has_unique_object_representations_v<Cell>);

enum class CursorShape : uint8_t { kUnderline, kBlock };

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;  // row 25 never scrolls

  Screen();

  // All rows blank in the current colours (row 25 per the function-key line);
  // cursor to row 1, column 1.
  void clear();
  void set_colors(int foreground, int background);
  // Row 1..25, column 1..80; out-of-range values are clamped.
  void set_cursor(int row, int column) {
    row_ = std::clamp(row, 1, kRows);
    column_ = std::clamp(column, 1, kColumns);
  }

  // Write text: moves to the next row first when the text does not fit behind
  // the cursor, then puts each character.
  void write(std::string_view text);
  void write_line(std::string_view text);
  // One character at the cursor; from column 81 the line is ended first.
  void put(uint8_t code) {
    if (column_ > kColumns) end_line();
    cells_[static_cast<size_t>(index(row_, column_))] = Cell{code, foreground_, background_};
    mark(row_, column_, column_);
    ++column_;
  }
  // Characters one by one, split at the row's end rather than moved as a whole.
  void put(std::string_view text);
  // Cursor to column 1 of the next row; from row 24 or 25 rows 1..24 scroll.
  void end_line();

  // The function-key line on row 25: ten 8-column fields numbered 1 to 10.
  void set_function_key_line(bool on);
  bool function_key_line() const { return function_key_line_; }

  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
  void set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }

  int row() const { return row_; }
  int column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  // The character codes of one row, all 80 of them.
  std::string row_text(int row) const;
  // How many times the scrolling area has moved up; lets a writer follow its text.
  uint64_t scrolls() const { return scrolls_; }

  // Everything a display shows; the scroll count is bookkeeping, not content.
  bool operator==(const Screen& other) const;
  // Whether one row's cells are the same in both.
  bool same_row(const Screen& other, int row) const;
  // The same, of the columns written in this one's row (it must be written).
  bool same_written(const Screen& other, int row) const;
  // The rows written since this screen was last recorded as shown (bit 0:
  // row 1): only those can differ from what a display shows.
  uint32_t written_rows() const { return written_rows_; }
  // Of a written row, the first and last columns written since: only those
  // cells can differ.
  int first_written(int row) const { return first_written_[static_cast<size_t>(row - 1)]; }
  int last_written(int row) const { return last_written_[static_cast<size_t>(row - 1)]; }

 private:
  // The record of what is shown compares and copies only the written rows,
  // and clears their mark.
  friend class ShownScreen;

  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  static uint32_t bit(int row) { return uint32_t{1} << (row - 1); }
  static constexpr uint32_t kAllRows = (uint32_t{1} << kRows) - 1;
  // Rows `first` to `last` written, all of each.
  void mark(int first, int last) {
    written_rows_ |= (bit(last) << 1) - bit(first);
    for (int row = first; row <= last; ++row) {
      first_written_[static_cast<size_t>(row - 1)] = 1;
      last_written_[static_cast<size_t>(row - 1)] = kColumns;
    }
  }
  // Columns `first` to `last` of `row` written.
  void mark(int row, int first, int last) {
    const auto i = static_cast<size_t>(row - 1);
    if ((written_rows_ & bit(row)) == 0) {
      written_rows_ |= bit(row);
      first_written_[i] = static_cast<uint8_t>(first);
      last_written_[i] = static_cast<uint8_t>(last);
      return;
    }
    if (first < first_written_[i]) first_written_[i] = static_cast<uint8_t>(first);
    if (last > last_written_[i]) last_written_[i] = static_cast<uint8_t>(last);
  }
  bool same_state(const Screen& other) const {
    return row_ == other.row_ && column_ == other.column_ && foreground_ == other.foreground_ &&
           background_ == other.background_ && function_key_line_ == other.function_key_line_ &&
           cursor_visible_ == other.cursor_visible_ && cursor_shape_ == other.cursor_shape_;
  }
  // Whether `other` is this screen in the written columns of `rows` (rows
  // written here) and everywhere else but for cells (cursor, colours, modes).
  bool same_in(const Screen& other, uint32_t rows) const;
  // Takes the written columns of `rows` (rows written in `other`) and
  // everything but cells from `other`; the mark is kept.
  void take_from(const Screen& other, uint32_t rows);
  void blank_row(int row);
  // `count` cells from index `first` blank in the current colours.
  void fill_blank(int first, int count);
  void draw_function_key_line();

  std::array<Cell, kRows * kColumns> cells_;
  int row_ = 1;
  int column_ = 1;  // 81: the row is full and the line has not moved on yet
  uint8_t foreground_ = 7;
  uint8_t background_ = 0;
  bool function_key_line_ = false;
  bool cursor_visible_ = false;
  CursorShape cursor_shape_ = CursorShape::kUnderline;
  uint64_t scrolls_ = 0;
  uint32_t written_rows_ = kAllRows;
  std::array<uint8_t, kRows> first_written_;  // of the rows written (columns from 1)
  std::array<uint8_t, kRows> last_written_;
};

}  // namespace veltrano
