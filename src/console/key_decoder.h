// The one place where bytes from a terminal or from standard input become keys.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key.h"

namespace veltrano {

// ESC followed by a byte that begins no key sequence: with timed input (a
// terminal) the byte came within the escape timeout, so the two are one key,
// Alt held with that key; a script has no timing, so there they stay two keys.
enum class EscapeThenByte { kTwoKeys, kAltChord };

class KeyDecoder {
 public:
  // In a UTF-8 locale, characters with a code page 437 glyph become that code;
  // otherwise every byte from 128 to 255 is that code.
  explicit KeyDecoder(bool utf8, EscapeThenByte escape_then_byte = EscapeThenByte::kTwoKeys)
      : utf8_(utf8), alt_chords_(escape_then_byte == EscapeThenByte::kAltChord) {}
  void set_escape_then_byte(EscapeThenByte escape_then_byte) {
    alt_chords_ = escape_then_byte == EscapeThenByte::kAltChord;
  }

  // A terminal's own string for a key (from terminfo), tried before the
  // built-in xterm forms. Strings that do not start with ESC are ignored.
  void add_sequence(std::string_view bytes, Key key);

  // Complete keys are appended to `keys`; an unfinished sequence is kept.
  void feed(std::string_view bytes, std::deque<Key>& keys);
  // The input paused (or ended): a lone ESC is the ESC key, and an unfinished
  // sequence gives ESC (or with Alt chords, Alt and its first byte) followed by
  // its bytes as typed; an unfinished mouse report is dropped.
  void flush(std::deque<Key>& keys);
  // An ESC sequence or a UTF-8 character has begun and is not complete.
  bool pending() const { return !escape_.empty() || utf8_remaining_ > 0; }

 private:
  void feed_byte(unsigned char byte, std::deque<Key>& keys);
  void feed_plain(unsigned char byte, std::deque<Key>& keys);
  void feed_escape(unsigned char byte, std::deque<Key>& keys);
  bool is_prefix_of_sequence(std::string_view bytes) const;

  void start_character(unsigned char lead);
  bool in_mouse_report() const;

  bool utf8_;
  bool alt_chords_;
  std::vector<std::pair<std::string, Key>> sequences_;
  std::string escape_;  // ESC and what followed it, while a sequence is open
  char32_t utf8_character_ = 0;
  int utf8_remaining_ = 0;
  bool alt_held_ = false;  // the open UTF-8 character came right after an ESC
};

}  // namespace veltrano
