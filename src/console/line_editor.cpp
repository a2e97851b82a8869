#include "console/line_editor.h"

#include <algorithm>
#include <cstdint>

namespace veltrano {

namespace {

bool is_word_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Typed characters go into the answer; every other key edits it.
bool is_typed_character(Key key) {
  if ((key >= 32 && key <= 255) || is_typed_glyph(key)) return true;
  // Ctrl-A, D, O, P, Q, S and Ctrl-V to Ctrl-Z type their glyphs.
  constexpr uint32_t kTypedControls = 1u << 1 | 1u << 4 | 1u << 15 | 1u << 16 | 1u << 17 |
                                      1u << 19 | 1u << 22 | 1u << 23 | 1u << 24 | 1u << 25 |
                                      1u << 26;
  return key > 0 && key < 32 && (kTypedControls >> key & 1u) != 0;
}

}  // namespace

LineEditor::LineEditor(Console& console) : console_(console), screen_(console.screen()) {
  if (screen_.column() > Screen::kColumns) {
    // The prompt filled the row: the answer starts on the next one.
    screen_.end_line();
    screen_.put(' ');
    screen_.set_cursor(screen_.row(), 1);
  }
  first_row_ = screen_.row();
  first_column_ = screen_.column();
}

LineEditor::Outcome LineEditor::edit() {
  for (;;) {
    Key key = next_key();
    if (is_typed_character(key)) {
      std::string group(1, static_cast<char>(character_code(key)));
      while (group.size() < kGroupSize && console_.key_waiting()) {
        const std::optional<Key> next = console_.poll_key();
        if (!next) break;
        if (!is_typed_character(*next)) {
          held_key_ = next;
          break;
        }
        group += static_cast<char>(character_code(*next));
      }
      put_group(group);
      // One display update per group, none while the key after it is held.
      if (!held_key_) console_.present();
      continue;
    }
    if (key == kCtrlC || key == kKeyBreak) {
      screen_.set_cursor_visible(false);
      return {true, {}};
    }
    if (!carry_out(key)) {
      screen_.set_cursor_visible(false);
      return {false, answer_};
    }
  }
}

Key LineEditor::next_key() {
  if (held_key_) {
    const Key key = *held_key_;
    held_key_.reset();
    return key;
  }
  set_cursor_shape();
  screen_.set_cursor_visible(true);
  return console_.wait_key();
}

void LineEditor::set_cursor_shape() {
  screen_.set_cursor_shape(insert_ ? CursorShape::kBlock : CursorShape::kUnderline);
}

void LineEditor::put_group(const std::string& group) {
  const size_t end =
      insert_ ? answer_.size() + group.size() : std::max(answer_.size(), position_ + group.size());
  if (end > kMaxAnswer) {
    console_.bell();
    return;
  }
  if (insert_) {
    answer_.insert(position_, group);
  } else {
    answer_.replace(position_, std::min(group.size(), answer_.size() - position_), group);
  }
  const size_t first_changed = position_;
  position_ += group.size();
  redisplay_from(first_changed);
}

bool LineEditor::carry_out(Key key) {
  const size_t length = answer_.size();
  switch (key) {
    case kEnter:
      insert_ = false;
      return false;
    case kBackspace:
      if (position_ > 0) {
        answer_.erase(--position_, 1);
        redisplay_from(position_);
      } else if (length > 0) {
        answer_.erase(0, 1);  // at the start: the character under the cursor
        redisplay_from(0);
      }
      return true;
    case kKeyDel:
      if (position_ < length) {
        answer_.erase(position_, 1);
        redisplay_from(position_);
      }
      return true;
    case kKeyLeft:
    case 29:  // Ctrl-]
      if (position_ > 0) move_cursor_to(position_ - 1);
      insert_ = false;
      return true;
    case kKeyRight:
    case 28:  // Ctrl-backslash
      insert_ = false;
      if (position_ < length) {
        move_cursor_to(position_ + 1);
      } else {
        put_group(" ");  // at the end it types a blank
      }
      return true;
    case kKeyHome:
    case 11:  // Ctrl-K
      move_cursor_to(0);
      insert_ = false;
      return true;
    case kKeyEnd:
    case 14:  // Ctrl-N
      move_cursor_to(length);
      insert_ = false;
      return true;
    case kKeyCtrlLeft:
    case 2: {  // Ctrl-B
      size_t p = position_;
      while (p > 0 && !is_word_character(answer_[p - 1])) --p;
      while (p > 0 && is_word_character(answer_[p - 1])) --p;
      move_cursor_to(p);
      insert_ = false;
      return true;
    }
    case kKeyCtrlRight:
    case 6: {  // Ctrl-F
      size_t p = position_;
      while (p < length && is_word_character(answer_[p])) ++p;
      while (p < length && !is_word_character(answer_[p])) ++p;
      move_cursor_to(p);
      insert_ = false;
      return true;
    }
    case kKeyCtrlEnd:
    case 5:  // Ctrl-E
      answer_.erase(position_);
      redisplay_from(position_);
      insert_ = false;
      return true;
    case kEscape:
    case 21:  // Ctrl-U
      answer_.clear();
      position_ = 0;
      redisplay_from(0);
      insert_ = false;
      return true;
    case kKeyIns:
    case 18:  // Ctrl-R
      insert_ = !insert_;
      return true;
    case kTab:
      put_group(std::string(8 - position_ % 8, ' '));
      return true;
    case kCtrlJ:  // Ctrl-Enter
      insert_ = false;
      return true;
    case kCtrlT:
      screen_.set_function_key_line(!screen_.function_key_line());
      return true;
    default:
      if (key >= kKeyF1 && key <= kKeyF12) return true;
      console_.bell();  // Up, Down, Ctrl-G, Ctrl-L and every other key
      return true;
  }
}

void LineEditor::move_cursor_to(size_t position) {
  position_ = position;
  place_cursor();
}

std::pair<int, int> LineEditor::cell_of(size_t position) {
  const size_t offset = static_cast<size_t>(first_column_ - 1) + position;
  int row = first_row_ + static_cast<int>(offset / Screen::kColumns);
  const int column = static_cast<int>(offset % Screen::kColumns) + 1;
  while (row > Screen::kScrollRows) {
    // Below row 24: the scrolling area moves up, and the answer with it.
    screen_.set_cursor(Screen::kScrollRows, 1);
    screen_.end_line();
    --first_row_;
    --row;
  }
  return {row, column};
}

void LineEditor::redisplay_from(size_t first_changed) {
  const size_t covered = std::max(shown_length_, answer_.size());
  if (first_changed < covered) {
    const auto [row, column] = cell_of(first_changed);
    screen_.set_cursor(row, column);
    const uint64_t scrolls_before = screen_.scrolls();
    for (size_t p = first_changed; p < covered; ++p)
      screen_.put(p < answer_.size() ? static_cast<uint8_t>(answer_[p]) : uint8_t{' '});
    first_row_ -= static_cast<int>(screen_.scrolls() - scrolls_before);
  }
  shown_length_ = answer_.size();
  place_cursor();
}

void LineEditor::place_cursor() {
  const auto [row, column] = cell_of(position_);
  screen_.set_cursor(row, column);
  if (position_ == answer_.size() && column == 1 && position_ > 0) {
    screen_.put(' ');  // the cursor moved on past a full row: its cell is blanked
    screen_.set_cursor(row, column);
  }
}

}  // namespace veltrano
