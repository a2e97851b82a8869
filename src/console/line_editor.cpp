/*
 * Edits one answer in place on the screen, from the cell where the cursor stands when the editor
 * is made. edit() takes keys until one accepts the answer or breaks off: typed characters are
 * gathered into groups for put_group(), and other keys go through the table in carry_out(). The
 * answer and the position in it change first, then the screen is made to follow. When the screen
 * scrolls, first_row_ is lowered by as many rows, since it records where the answer begins.
 */
#include "console/line_editor.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace veltrano {

namespace {

// ASCII letters and digits only, so a point or a code from 128 up parts two words: "10.5" is two
// words to the word keys.
bool is_word_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// These Ctrl-letters type their glyphs.
bool is_typed_control(Key key) {
  switch (key) {
    case kCtrlA:
    case kCtrlD:
    case kCtrlO:
    case kCtrlP:
    case kCtrlQ:
    case kCtrlS:
    case kCtrlV:
    case kCtrlW:
    case kCtrlX:
    case kCtrlY:
    case kCtrlZ:
      return true;
    default:
      return false;
  }
}

// Typed characters go into the answer; every other key edits it.
bool is_typed_character(Key key) {
  // edit() asks this before it looks in the key table, so a key accepted here does not reach
  // carry_out().
  return (key >= ' ' && key <= 255) || is_typed_glyph(key) || is_typed_control(key);
}

// In the key table, for a Ctrl-letter without a key of its own and a key
// without a Ctrl-letter.
constexpr Key kNoKey = -1;

constexpr size_t kTabStop = 8;

}  // namespace

LineEditor::LineEditor(Console& console) : console_(console), screen_(console.screen()) {
  if (screen_.column() > Screen::kColumns) {
    // The prompt filled the row: the answer starts on the next one.
    screen_.end_line();
    screen_.put(' ');
    screen_.set_cursor(screen_.row(), 1);
  }
  // Read after the wrap above, so a scroll it caused is already counted.
  first_row_ = screen_.row();
  first_column_ = screen_.column();
}

LineEditor::Outcome LineEditor::edit() {
  for (;;) {
    Key key = next_key();
    if (is_typed_character(key)) {
      std::string group(1, static_cast<char>(character_code(key)));
      bool none_waiting = false;
      // The limit makes a long burst go in piece by piece, with a chance to show the screen
      // between pieces.
      while (group.size() < kGroupSize) {
        if (!console_.key_waiting()) {
          none_waiting = true;
          break;
        }
        const std::optional<Key> next = console_.poll_key();
        if (!next) break;
        if (!is_typed_character(*next)) {
          // This key has already left the queue, so it is kept for next_key() to hand out first.
          held_key_ = next;
          break;
        }
        group += static_cast<char>(character_code(*next));
      }
      put_group(group);
      // One display update per group, none while the key after it is held;
      // the keys were just looked for.
      if (none_waiting)
        console_.present_now();
      else if (!held_key_)
        console_.present();
      continue;
    }
    const Step step = carry_out(key);
    if (step == Step::kGoOn) continue;
    // Both ways out hide the cursor; a break gives back an empty answer, whatever was typed.
    screen_.set_cursor_visible(false);
    if (step == Step::kBreak) return {true, {}};
    return {false, answer_};
  }
}

Key LineEditor::next_key() {
  // A held key comes back without a wait, and so without the display update that wait_key() may
  // bring.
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

// Inserts or overtypes the group at the position, as one change with one redisplay. A group that
// would make the answer too long is refused whole, with a single bell.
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
    // Overtyping replaces what is there and lets the rest run past the end: "abc" at position 3 of
    // "12345" replaces the two characters "45" and gives "123abc".
    answer_.replace(position_, std::min(group.size(), answer_.size() - position_), group);
  }
  const size_t first_changed = position_;
  position_ += group.size();
  redisplay_from(first_changed);
}

LineEditor::Step LineEditor::carry_out(Key key) {
  enum class InsertAfter { kUnchanged, kOff, kSwitched };
  struct Rule {
    Key key;
    Key ctrl_letter;  // the code of the Ctrl-letter that does the same
    Step (LineEditor::*action)();
    InsertAfter insert;
  };
  using enum InsertAfter;
  // The keys that edit, in the order of the keyboard rules.
  // clang-format off
  static constexpr Rule kRules[] = {
      // key          Ctrl-letter        action                                 insert mode after
      {kEnter,        kCtrlM,            &LineEditor::accept,                   kOff},
      {kBackspace,    kCtrlH,            &LineEditor::rub_out,                  kUnchanged},
      {kKeyDel,       kNoKey,            &LineEditor::delete_under_cursor,      kUnchanged},
      {kKeyLeft,      kCtrlRightBracket, &LineEditor::left,                     kOff},
      {kKeyRight,     kCtrlBackslash,    &LineEditor::right,                    kOff},
      {kKeyHome,      kCtrlK,            &LineEditor::to_start,                 kOff},
      {kKeyEnd,       kCtrlN,            &LineEditor::to_end,                   kOff},
      {kKeyCtrlLeft,  kCtrlB,            &LineEditor::previous_word,            kOff},
      {kKeyCtrlRight, kCtrlF,            &LineEditor::next_word,                kOff},
      {kKeyCtrlEnd,   kCtrlE,            &LineEditor::erase_to_end,             kOff},
      {kEscape,       kCtrlU,            &LineEditor::erase_answer,             kOff},
      {kKeyIns,       kCtrlR,            &LineEditor::nothing,                  kSwitched},
      {kTab,          kCtrlI,            &LineEditor::tab,                      kUnchanged},
      {kCtrlEnter,    kCtrlJ,            &LineEditor::nothing,                  kOff},
      {kNoKey,        kCtrlT,            &LineEditor::switch_function_key_line, kUnchanged},
      {kNoKey,        kCtrlC,            &LineEditor::break_off,                kUnchanged},
  };
  // clang-format on
  for (const Rule& rule : kRules) {
    if (key != rule.key && key != rule.ctrl_letter) continue;
    const Step step = (this->*rule.action)();
    // Applied even when the action had nothing to do: Left at the start of the answer still ends
    // insert mode.
    if (rule.insert == kOff) insert_ = false;
    if (rule.insert == kSwitched) insert_ = !insert_;
    return step;
  }
  // F1 to F12 do nothing; Up, Down, Ctrl-G, Ctrl-L and every other key ring.
  if (key < kKeyF1 || key > kKeyF12) console_.bell();
  return Step::kGoOn;
}

LineEditor::Step LineEditor::accept() { return Step::kAccept; }

LineEditor::Step LineEditor::break_off() { return Step::kBreak; }

LineEditor::Step LineEditor::nothing() { return Step::kGoOn; }

LineEditor::Step LineEditor::rub_out() {
  if (position_ > 0) {
    answer_.erase(--position_, 1);
    redisplay_from(position_);
  } else if (!answer_.empty()) {
    answer_.erase(0, 1);  // at the start: the character under the cursor
    redisplay_from(0);
  }
  return Step::kGoOn;
}

LineEditor::Step LineEditor::delete_under_cursor() {
  if (position_ < answer_.size()) {
    answer_.erase(position_, 1);
    redisplay_from(position_);
  }
  return Step::kGoOn;
}

LineEditor::Step LineEditor::left() {
  if (position_ > 0) move_cursor_to(position_ - 1);
  return Step::kGoOn;
}

LineEditor::Step LineEditor::right() {
  if (position_ < answer_.size()) {
    move_cursor_to(position_ + 1);
  } else {
    put_group(" ");  // at the end it types a blank
  }
  return Step::kGoOn;
}

LineEditor::Step LineEditor::to_start() {
  move_cursor_to(0);
  return Step::kGoOn;
}

LineEditor::Step LineEditor::to_end() {
  move_cursor_to(answer_.size());
  return Step::kGoOn;
}

// Skips back over separators, then over the word before them, to its first character. In "10.5 km"
// the position goes from 7 to 5, then to 3, then to 0.
LineEditor::Step LineEditor::previous_word() {
  size_t p = position_;
  while (p > 0 && !is_word_character(answer_[p - 1])) --p;
  while (p > 0 && is_word_character(answer_[p - 1])) --p;
  move_cursor_to(p);
  return Step::kGoOn;
}

// Leaves the current word, then the separators after it: in "10.5 km" from 0 to 3, then 5, then 7,
// the end.
LineEditor::Step LineEditor::next_word() {
  size_t p = position_;
  while (p < answer_.size() && is_word_character(answer_[p])) ++p;
  while (p < answer_.size() && !is_word_character(answer_[p])) ++p;
  move_cursor_to(p);
  return Step::kGoOn;
}

LineEditor::Step LineEditor::erase_to_end() {
  answer_.erase(position_);
  redisplay_from(position_);
  return Step::kGoOn;
}

LineEditor::Step LineEditor::erase_answer() {
  answer_.clear();
  position_ = 0;
  redisplay_from(0);
  return Step::kGoOn;
}

LineEditor::Step LineEditor::tab() {
  // Stops are counted from the start of the answer, not of the row: position 5 gets three blanks,
  // position 8 gets eight. In overtype mode they replace characters.
  put_group(std::string(kTabStop - position_ % kTabStop, ' '));
  return Step::kGoOn;
}

LineEditor::Step LineEditor::switch_function_key_line() {
  screen_.set_function_key_line(!screen_.function_key_line());
  return Step::kGoOn;
}

void LineEditor::move_cursor_to(size_t position) {
  position_ = position;
  place_cursor();
}

// Brings a row below the scrolling area back into it, one scroll at a time: two rows too low means
// two scrolls, first_row_ lowered by 2 and the last scrolling row returned.
std::pair<int, int> LineEditor::scrolled_to(int row, int column) {
  while (row > Screen::kScrollRows) {
    screen_.set_cursor(Screen::kScrollRows, 1);
    screen_.end_line();
    --first_row_;
    --row;
  }
  return {row, column};
}

void LineEditor::redisplay_from(size_t first_changed) {
  // Covers the old text as well as the new: when five characters shrink to three, the last two
  // cells are written as blanks.
  const size_t covered = std::max(shown_length_, answer_.size());
  if (first_changed < covered) {
    const auto [row, column] = cell_of(first_changed);
    screen_.set_cursor(row, column);
    // Taken just before the writing, so the difference below holds the scrolls of these characters
    // alone.
    const uint64_t scrolls_before = screen_.scrolls();
    for (size_t p = first_changed; p < covered; ++p)
      screen_.put(p < answer_.size() ? static_cast<uint8_t>(answer_[p]) : uint8_t{' '});
    // Must come before place_cursor(), which works from where the answer now begins.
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
    // Writing the blank moved the cursor on, so it is put back.
    screen_.set_cursor(row, column);
  }
}

}  // namespace veltrano
