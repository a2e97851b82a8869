// The one place where bytes from a terminal or from standard input become keys.
// It knows terminal byte sequences (xterm, rxvt and the Linux console's keys,
// mouse and paste reports, terminal strings) although it lives outside term/:
// every front end, the page and a script included, feeds it those same bytes.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keys/key.h"

namespace veltrano {

// ESC followed by a byte that begins no key sequence: with timed input (a
// terminal) the byte came within the escape timeout, so the two are one key,
// Alt held with that key; a script has no timing, so there they stay two keys.
enum class EscapeThenByte { kTwoKeys, kAltChord };

class KeyDecoder {
 public:
  // In a UTF-8 locale, characters with a code page 437 glyph become that code;
  // otherwise every byte from 128 to 255 is that code.
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}
  // The same, with the locale asked (once) only when a byte from 128 to 255
  // first comes: input in ASCII alone never needs it, so a script starts
  // without loading the locale.
  explicit KeyDecoder(bool (*ask_utf8)()) : ask_utf8_(ask_utf8) {}
  // Two keys until set: InputKeys sets it by whether its input has timing.
  void set_escape_then_byte(EscapeThenByte escape_then_byte) {
    alt_chords_ = escape_then_byte == EscapeThenByte::kAltChord;
  }

  // A terminal's own string for a key (from terminfo), tried before the
  // built-in xterm forms. Strings that do not start with ESC are ignored.
  void add_sequence(std::string_view bytes, Key key);

  // Complete keys are appended to `keys`; an unfinished sequence is kept.
  void feed(std::string_view bytes, std::deque<Key>& keys);
  // The same, but only until a byte completes at least one key: how many bytes
  // were taken. The rest waits, so decoding keeps pace with the keys taken.
  size_t feed_until_key(std::string_view bytes, std::deque<Key>& keys);
  // The input paused (or ended): a lone ESC is the ESC key, and an unfinished
  // sequence gives ESC (or with Alt chords, Alt and its first byte) followed by
  // its bytes as typed; an unfinished mouse report is dropped.
  void flush(std::deque<Key>& keys);
  // An ESC sequence or a UTF-8 character has begun and is not complete.
  bool pending() const { return !escape_.empty() || utf8_remaining_ > 0; }

 private:
  // What the bytes after an open ESC are taken for.
  enum class Open {
    kSequence,      // a key sequence, kept in `escape_`
    kString,        // an OSC, DCS, APC, PM or SOS string: dropped, nothing kept
    kStringEscape,  // an ESC inside such a string: ST, or the next sequence
    kTooLong,       // a control sequence longer than any key: dropped to its end
  };
  void feed_string(unsigned char byte, std::deque<Key>& keys);
  void feed_too_long(unsigned char byte, std::deque<Key>& keys);

  void feed_byte(unsigned char byte, std::deque<Key>& keys);
  void feed_plain(unsigned char byte, std::deque<Key>& keys);
  // A byte while an ESC is open, taken by the function for the kind of
  // sequence its introducer (the byte after ESC) begins. All but
  // feed_mouse_report find it appended to `escape_` already.
  void feed_escape(unsigned char byte, std::deque<Key>& keys);
  void feed_mouse_report(unsigned char byte);
  void feed_csi(unsigned char byte, std::deque<Key>& keys);
  void feed_ss3(unsigned char byte, std::deque<Key>& keys);
  void begin_string(std::deque<Key>& keys);
  void feed_escape_then_byte(unsigned char byte, std::deque<Key>& keys);
  // The open bytes are a whole sequence added for the terminal (its key is
  // appended) or the beginning of one, which waits for the rest.
  bool took_added_sequence(std::deque<Key>& keys);
  bool is_prefix_of_sequence(std::string_view bytes) const;
  // The key a whole sequence gave: after an ESC of its own, the two are one
  // chord of Alt with that key.
  void sequence_key(Key key, std::deque<Key>& keys);
  // The ESC before the open sequence, when it turns out to stand alone.
  void escape_alone(std::deque<Key>& keys);

  void start_character(unsigned char lead);
  void end_character();
  bool in_mouse_report() const;
  bool utf8();

  bool utf8_ = false;
  bool (*ask_utf8_)() = nullptr;  // not asked yet
  bool alt_chords_ = false;
  std::vector<std::pair<std::string, Key>> sequences_;
  std::string escape_;  // ESC and what followed it, while a sequence is open
  // An ESC came right before the open sequence's own: Alt with the key the
  // sequence gives, as a terminal sends Alt-Left (ESC ESC [ D), or ESC alone.
  bool escape_before_ = false;
  Open open_ = Open::kSequence;
  bool string_begun_ = false;  // a byte of the string came after its introducer
  char32_t utf8_character_ = 0;
  int utf8_remaining_ = 0;
  // The range the next byte of the open character must be in: narrower than
  // 0x80 to 0xBF right after a lead byte, so no character has two forms.
  unsigned char utf8_low_ = 0x80;
  unsigned char utf8_high_ = 0xBF;
  bool alt_held_ = false;  // the open UTF-8 character came right after an ESC
};

}  // namespace veltrano
