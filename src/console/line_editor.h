// The one-line editor in which an answer is typed and corrected.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "keys/key.h"

namespace veltrano {

class LineEditor {
 public:
  static constexpr size_t kMaxAnswer = 255;
  static constexpr size_t kGroupSize = 16;  // typed-ahead characters put in at once

  // Edits at the cursor, which stands right after the prompt.
  explicit LineEditor(Console& console);

  struct Outcome {
    bool broken;  // Ctrl-C: the answer is abandoned
    std::string answer;
  };
  // Runs until Enter or a break. The cursor is left where the editing cursor
  // stood: on Enter, the row the line is ended from.
  Outcome edit();

  // For tests.
  const std::string& answer() const { return answer_; }
  size_t position() const { return position_; }
  bool insert_mode() const { return insert_; }

 private:
  // What a key leaves: editing goes on, or the answer is accepted or abandoned.
  enum class Step { kGoOn, kAccept, kBreak };

  Key next_key();
  void put_group(const std::string& group);
  // Carries out one key that is not a typed character.
  Step carry_out(Key key);
  // What the editing keys do.
  Step accept();
  Step break_off();
  Step nothing();
  Step rub_out();
  Step delete_under_cursor();
  Step left();
  Step right();
  Step to_start();
  Step to_end();
  Step previous_word();
  Step next_word();
  Step erase_to_end();
  Step erase_answer();
  Step tab();
  Step switch_function_key_line();
  // The answer written again from its first changed character to its end, and
  // the cells it no longer covers blanked.
  void redisplay_from(size_t first_changed);
  // The screen cell of the answer's character `position`.
  std::pair<int, int> cell_of(size_t position) {
    const size_t offset = static_cast<size_t>(first_column_ - 1) + position;
    const int row = first_row_ + static_cast<int>(offset / Screen::kColumns);
    const int column = static_cast<int>(offset % Screen::kColumns) + 1;
    if (row > Screen::kScrollRows) return scrolled_to(row, column);
    return {row, column};
  }
  // Below row 24: the scrolling area moves up, and the answer with it.
  std::pair<int, int> scrolled_to(int row, int column);
  void move_cursor_to(size_t position);
  void place_cursor();
  void set_cursor_shape();

  Console& console_;
  Screen& screen_;
  std::string answer_;
  size_t position_ = 0;
  bool insert_ = false;
  size_t shown_length_ = 0;  // cells the answer covered when last drawn
  int first_row_;            // the cell of the answer's first character
  int first_column_;
  std::optional<Key> held_key_;  // read while gathering a group, not yet carried out
};

}  // namespace veltrano
