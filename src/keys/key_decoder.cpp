#include "keys/key_decoder.h"

#include <optional>

#include "screen/glyphs.h"

namespace veltrano {

namespace {

// Longer than any real key sequence; anything beyond is noise.
constexpr size_t kMaxSequence = 32;
constexpr size_t kMouseReportSize = 6;  // ESC [ M, then button, column and row

// Complete sequences that are no key and must not ring as one: the mouse reports
// (ESC [ < ... M or m), paste markers and focus reports a terminal sends when
// another program left those modes on. Pasted text between the markers is
// typed as it comes.
bool is_swallowed(std::string_view sequence) {
  const char final_byte = sequence.back();
  if (sequence[2] == '<') return final_byte == 'M' || final_byte == 'm';
  return sequence == "\x1b[200~" || sequence == "\x1b[201~" || sequence == "\x1b[I" ||
         sequence == "\x1b[O";
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) begin a
// string that ends with BEL or ST (ESC \): a terminal's reply or report, no key.
bool begins_string(char introducer) {
  return introducer == ']' || introducer == 'P' || introducer == '_' || introducer == '^' ||
         introducer == 'X';
}

bool is_final_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// rxvt ends a numbered key with ~, with $ when Shift is held and ^ with Ctrl.
constexpr char kRxvtShift = '$';
constexpr char kRxvtCtrl = '^';

// ESC [ digits $: rxvt's Shift with a numbered key, whole although $ is no
// final byte; left open, it would take the keys typed after it.
bool is_rxvt_shift_key(std::string_view sequence) {
  if (sequence.size() < 4 || sequence.back() != kRxvtShift) return false;
  const std::string_view number = sequence.substr(2, sequence.size() - 3);
  return number.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr int kPlain = 1;  // xterm modifier parameter: none
constexpr int kCtrl = 5;

// Keys named by a final byte (ESC [ x, ESC [ 1 ; m x, ESC O x).
struct FinalByteKey {
  char final_byte;
  Key plain;
  Key ctrl;  // with the Ctrl modifier, or kKeyUnknown
};
constexpr FinalByteKey kFinalByteKeys[] = {
    {'A', kKeyUp, kKeyUnknown},     {'B', kKeyDown, kKeyUnknown},   {'C', kKeyRight, kKeyCtrlRight},
    {'D', kKeyLeft, kKeyCtrlLeft},  {'H', kKeyHome, kKeyCtrlHome},  {'F', kKeyEnd, kKeyCtrlEnd},
    {'P', kKeyF1, kKeyUnknown},     {'Q', kKeyF1 + 1, kKeyUnknown}, {'R', kKeyF1 + 2, kKeyUnknown},
    {'S', kKeyF1 + 3, kKeyUnknown},
};

// Keys named by a number (ESC [ n ~, ESC [ n ; m ~); 7 and 8 are rxvt's.
struct NumberedKey {
  int number;
  Key plain;
  Key ctrl;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, kKeyHome, kKeyCtrlHome},    {2, kKeyIns, kKeyUnknown},     {3, kKeyDel, kKeyUnknown},
    {4, kKeyEnd, kKeyCtrlEnd},      {5, kKeyPgUp, kKeyCtrlPgUp},   {6, kKeyPgDn, kKeyCtrlPgDn},
    {7, kKeyHome, kKeyCtrlHome},    {8, kKeyEnd, kKeyCtrlEnd},     {11, kKeyF1, kKeyUnknown},
    {12, kKeyF1 + 1, kKeyUnknown},  {13, kKeyF1 + 2, kKeyUnknown}, {14, kKeyF1 + 3, kKeyUnknown},
    {15, kKeyF1 + 4, kKeyUnknown},  {17, kKeyF1 + 5, kKeyUnknown}, {18, kKeyF1 + 6, kKeyUnknown},
    {19, kKeyF1 + 7, kKeyUnknown},  {20, kKeyF1 + 8, kKeyUnknown}, {21, kKeyF1 + 9, kKeyUnknown},
    {23, kKeyF1 + 10, kKeyUnknown}, {24, kKeyF12, kKeyUnknown},
};

template <typename Table, typename Match>
Key look_up(const Table& table, Match matches, int modifier) {
  for (const auto& entry : table) {
    if (!matches(entry)) continue;
    if (modifier == kPlain) return entry.plain;
    if (modifier == kCtrl) return entry.ctrl;
  }
  return kKeyUnknown;
}

Key cursor_key(char final_byte, int modifier) {
  return look_up(
      kFinalByteKeys, [&](const FinalByteKey& k) { return k.final_byte == final_byte; }, modifier);
}

Key tilde_key(int number, int modifier) {
  return look_up(
      kNumberedKeys, [&](const NumberedKey& k) { return k.number == number; }, modifier);
}

// A complete CSI sequence: ESC [ parameters final.
Key csi_key(std::string_view sequence) {
  const char final_byte = sequence.back();
  int params[2] = {0, 0};
  int count = 0;
  bool any_digit[2] = {false, false};
  for (size_t i = 2; i + 1 < sequence.size(); ++i) {
    const char c = sequence[i];
    if (c >= '0' && c <= '9' && count < 2) {
      params[count] = params[count] * 10 + (c - '0');
      any_digit[count] = true;
      if (params[count] > 1000) return kKeyUnknown;
    } else if (c == ';') {
      if (++count >= 2) return kKeyUnknown;
    } else {
      return kKeyUnknown;  // private markers and intermediates name no key here
    }
  }
  const int modifier = any_digit[1] ? params[1] : kPlain;
  if (final_byte == '~') return tilde_key(params[0], modifier);
  if (final_byte == kRxvtCtrl && count == 0) return tilde_key(params[0], kCtrl);
  if (!any_digit[0] || params[0] == 1) return cursor_key(final_byte, modifier);
  return kKeyUnknown;
}

// ESC O x (application cursor and keypad mode)
Key ss3_key(char final_byte) {
  if (final_byte == 'c') return kKeyCtrlRight;  // rxvt
  if (final_byte == 'd') return kKeyCtrlLeft;
  return cursor_key(final_byte, kPlain);
}

// ESC [ [ x: the Linux console's F1 to F5.
Key linux_function_key(char final_byte) {
  return final_byte >= 'A' && final_byte <= 'E' ? kKeyF1 + (final_byte - 'A') : kKeyUnknown;
}

}  // namespace

void KeyDecoder::add_sequence(std::string_view bytes, Key key) {
  if (bytes.size() < 2 || bytes[0] != '\x1b' || bytes.size() > kMaxSequence) return;
  sequences_.emplace_back(std::string(bytes), key);
}

void KeyDecoder::feed(std::string_view bytes, std::deque<Key>& keys) {
  for (const char c : bytes) feed_byte(static_cast<unsigned char>(c), keys);
}

size_t KeyDecoder::feed_until_key(std::string_view bytes, std::deque<Key>& keys) {
  // A key typed alone, a printable ASCII byte between no others: itself, as
  // feed_plain takes it.
  if (!bytes.empty() && escape_.empty() && utf8_remaining_ == 0) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte >= 0x20 && byte < 0x7f) {
      keys.push_back(byte);
      return 1;
    }
  }
  const size_t before = keys.size();
  size_t taken = 0;
  while (taken < bytes.size() && keys.size() == before)
    feed_byte(static_cast<unsigned char>(bytes[taken++]), keys);
  return taken;
}

void KeyDecoder::flush(std::deque<Key>& keys) {
  if (utf8_remaining_ > 0) {
    end_character();
    keys.push_back(alt_held_ ? kKeyAlt : kKeyUnknown);  // a character cut short
    alt_held_ = false;
  }
  if (escape_.empty()) return;
  const Open open = open_;
  open_ = Open::kSequence;
  if (open == Open::kTooLong) {
    sequence_key(kKeyUnknown, keys);  // its bytes are no text
    escape_.clear();
    return;
  }
  escape_alone(keys);
  // A string cut short by a pause or the end is dropped like a whole one; its
  // introducer alone, with nothing after it, was typed (Alt-], or ESC and ]).
  if (in_mouse_report() || (open != Open::kSequence && string_begun_)) {
    escape_.clear();
    return;
  }
  std::string typed = escape_.substr(1);
  escape_.clear();
  if (alt_chords_ && !typed.empty()) {
    keys.push_back(kKeyAlt);
    typed.erase(0, 1);
  } else {
    keys.push_back(kEscape);
  }
  for (const char c : typed) feed_plain(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::feed_byte(unsigned char byte, std::deque<Key>& keys) {
  if (escape_.empty()) return feed_plain(byte, keys);
  switch (open_) {
    case Open::kSequence:
      return feed_escape(byte, keys);
    case Open::kString:
    case Open::kStringEscape:
      return feed_string(byte, keys);
    case Open::kTooLong:
      return feed_too_long(byte, keys);
  }
}

// Nothing of a string is kept, so however long it is it costs no memory, and
// none of its bytes is ever typed.
void KeyDecoder::feed_string(unsigned char byte, std::deque<Key>& keys) {
  string_begun_ = true;
  if (open_ == Open::kString) {
    if (byte == 0x1b) {
      open_ = Open::kStringEscape;
    } else if (byte == 0x07) {  // BEL, as xterm ends its replies
      escape_.clear();
      open_ = Open::kSequence;
    }
    return;
  }
  open_ = Open::kSequence;
  escape_.assign(1, '\x1b');
  if (byte == '\\') {  // ST
    escape_.clear();
    return;
  }
  // Any other ESC ends the string and begins what follows, as it would anywhere.
  feed_escape(byte, keys);
}

// A control sequence past the longest key: its parameters are dropped up to its
// final byte, and the whole of it is one unknown key.
void KeyDecoder::feed_too_long(unsigned char byte, std::deque<Key>& keys) {
  if (byte >= 0x20 && byte <= 0x3F) return;  // parameters and intermediates
  sequence_key(kKeyUnknown, keys);
  open_ = Open::kSequence;
  if (byte == 0x1b) {
    escape_.assign(1, '\x1b');  // a new ESC cuts it short
  } else {
    escape_.clear();  // its final byte, or a byte no sequence holds
  }
}

void KeyDecoder::feed_plain(unsigned char byte, std::deque<Key>& keys) {
  if (utf8_remaining_ > 0) {
    if (byte >= utf8_low_ && byte <= utf8_high_) {
      utf8_character_ = utf8_character_ << 6 | (byte & 0x3F);
      utf8_low_ = 0x80;
      utf8_high_ = 0xBF;
      if (--utf8_remaining_ == 0) {
        const std::optional<uint8_t> code = code_of_glyph(utf8_character_);
        if (alt_held_) {
          keys.push_back(kKeyAlt);
        } else if (!code) {
          keys.push_back(kKeyUnknown);
        } else if (*code < 32 || *code == 127) {
          keys.push_back(typed_glyph(*code));  // typed as text: never a control key
        } else {
          keys.push_back(*code);
        }
        alt_held_ = false;
      }
      return;
    }
    end_character();  // broken character: report it, then read this byte afresh
    keys.push_back(alt_held_ ? kKeyAlt : kKeyUnknown);
    alt_held_ = false;
  }
  if (byte == 0x1b) {
    escape_.assign(1, '\x1b');
  } else if (byte == 127 || byte == 8) {
    keys.push_back(kBackspace);  // whichever the terminal's erase key sends
  } else if (byte == 0) {
    keys.push_back(kKeyUnknown);  // no answer holds code 0
  } else if (byte < 0x80 || !utf8()) {
    keys.push_back(byte);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    start_character(byte);
  } else {
    keys.push_back(kKeyUnknown);  // a byte no UTF-8 character starts with
  }
}

bool KeyDecoder::utf8() {
  if (ask_utf8_ != nullptr) {
    utf8_ = ask_utf8_();
    ask_utf8_ = nullptr;
  }
  return utf8_;
}

void KeyDecoder::start_character(unsigned char lead) {
  utf8_remaining_ = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  utf8_character_ = lead & (lead >= 0xF0 ? 0x07 : lead >= 0xE0 ? 0x0F : 0x1F);
  // The second byte rules out overlong forms (E0, F0), the surrogates (ED) and
  // code points past U+10FFFF (F4), as C0 and C1 are ruled out as leads.
  utf8_low_ = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  utf8_high_ = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
}

void KeyDecoder::end_character() {
  utf8_remaining_ = 0;
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
}

bool KeyDecoder::in_mouse_report() const {
  return escape_.size() >= 3 && escape_[1] == '[' && escape_[2] == 'M';
}

bool KeyDecoder::is_prefix_of_sequence(std::string_view bytes) const {
  for (const auto& [sequence, key] : sequences_)
    if (sequence.size() > bytes.size() && sequence.compare(0, bytes.size(), bytes) == 0)
      return true;
  return false;
}

// After an ESC: the bytes of a mouse report are its own whatever they are, a
// new ESC cuts the open sequence short, the terminal's own strings come before
// the built-in forms, and then the introducer, the byte after ESC, says what
// the sequence is.
void KeyDecoder::feed_escape(unsigned char byte, std::deque<Key>& keys) {
  if (in_mouse_report()) return feed_mouse_report(byte);
  if (byte == 0x1b) {
    if (escape_.size() == 1) {
      // Perhaps Alt with the key whose sequence this ESC begins; of three, the first is alone.
      escape_alone(keys);
      escape_before_ = true;
    } else {
      sequence_key(kKeyUnknown, keys);  // cut short by the new ESC
    }
    escape_.assign(1, '\x1b');
    return;
  }
  escape_ += static_cast<char>(byte);
  if (took_added_sequence(keys)) return;
  const char introducer = escape_[1];
  if (introducer == '[') return feed_csi(byte, keys);
  if (introducer == 'O') return feed_ss3(byte, keys);
  // Only the start of a terminal's own string keeps bytes open past the
  // introducer, and a string begins at its introducer or not at all.
  if (escape_.size() == 2 && begins_string(introducer)) return begin_string(keys);
  feed_escape_then_byte(byte, keys);
}

void KeyDecoder::sequence_key(Key key, std::deque<Key>& keys) {
  // Alt with an unknown key is still unknown.
  keys.push_back(escape_before_ && key != kKeyUnknown ? Key{kKeyAlt} : key);
  escape_before_ = false;
}

void KeyDecoder::escape_alone(std::deque<Key>& keys) {
  if (escape_before_) keys.push_back(kEscape);
  escape_before_ = false;
}

// None is longer than kMaxSequence, so none keeps bytes open past it.
bool KeyDecoder::took_added_sequence(std::deque<Key>& keys) {
  for (const auto& [sequence, key] : sequences_) {
    if (sequence == escape_) {
      sequence_key(key, keys);
      escape_.clear();
      return true;
    }
  }
  return is_prefix_of_sequence(escape_);
}

// ESC [ M and three bytes of button and position, whatever their values: a
// report another program's mouse mode left on, no key.
void KeyDecoder::feed_mouse_report(unsigned char byte) {
  escape_ += static_cast<char>(byte);
  if (escape_.size() == kMouseReportSize) escape_.clear();
}

// ESC [ parameters and a final byte; also the Linux console's ESC [ [ x, and
// the start of a mouse report.
void KeyDecoder::feed_csi(unsigned char byte, std::deque<Key>& keys) {
  if (escape_.size() == 2) return;
  if (in_mouse_report()) {
    escape_alone(keys);  // a report is no key: the ESC before it was typed alone
    return;              // its three bytes go to feed_mouse_report
  }
  if (escape_.size() == 3 && byte == '[') return;  // the Linux console's ESC [ [ x
  if (escape_.size() == 4 && escape_[2] == '[') {
    sequence_key(linux_function_key(static_cast<char>(byte)), keys);
    escape_.clear();
    return;
  }
  if (is_final_byte(byte) || is_rxvt_shift_key(escape_)) {
    if (is_swallowed(escape_))
      escape_alone(keys);
    else
      sequence_key(csi_key(escape_), keys);
    escape_.clear();
  } else if (byte < 0x20 || byte > 0x7E) {
    // Not a well-formed sequence: drop it rather than let its bytes type text.
    sequence_key(kKeyUnknown, keys);
    escape_.clear();
  } else if (escape_.size() >= kMaxSequence) {
    open_ = Open::kTooLong;
  }
}

// ESC O and one byte that names the key.
void KeyDecoder::feed_ss3(unsigned char byte, std::deque<Key>& keys) {
  if (escape_.size() == 2) return;
  sequence_key(ss3_key(static_cast<char>(byte)), keys);
  escape_.clear();
}

// What follows is dropped by feed_string, up to the string's end.
void KeyDecoder::begin_string(std::deque<Key>& keys) {
  escape_alone(keys);  // a string is no key
  open_ = Open::kString;
  string_begun_ = false;
}

// ESC and a byte that begins no key sequence: two keys, or an Alt chord.
void KeyDecoder::feed_escape_then_byte(unsigned char byte, std::deque<Key>& keys) {
  escape_.clear();
  escape_alone(keys);
  if (!alt_chords_) {
    // The ESC key, then that byte on its own.
    keys.push_back(kEscape);
    feed_plain(byte, keys);
  } else if (utf8() && byte >= 0xC2 && byte <= 0xF4) {
    start_character(byte);  // Alt with a character: one key once it is complete
    alt_held_ = true;
  } else {
    keys.push_back(kKeyAlt);
  }
}

}  // namespace veltrano
