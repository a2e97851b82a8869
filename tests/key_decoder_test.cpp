#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace veltrano {
namespace {

std::vector<Key> decode(const std::string& bytes, bool utf8 = true,
                        EscapeThenByte escape_then_byte = EscapeThenByte::kTwoKeys) {
  KeyDecoder decoder(utf8);
  decoder.set_escape_then_byte(escape_then_byte);
  std::deque<Key> keys;
  decoder.feed(bytes, keys);
  decoder.flush(keys);
  return {keys.begin(), keys.end()};
}

TEST(KeyDecoder, BytesToKeys) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a1 ", {'a', '1', ' '}},
      {"\r", {kEnter}},
      {"\n", {kCtrlJ}},  // Ctrl-Enter, not Enter
      {"\x7f", {kBackspace}},
      {"\b", {kBackspace}},
      {"\x03", {kCtrlC}},
      {"\t", {kTab}},
      {"\x14", {kCtrlT}},
      {std::string(1, '\0'), {kKeyUnknown}},
      {"\x1b", {kEscape}},        // lone ESC at the end of input
      {"\x1bx", {kEscape, 'x'}},  // ESC then an ordinary byte
      {"\x1b\x1b", {kEscape, kEscape}},
      {"\x1b[A", {kKeyUp}},
      {"\x1b[B", {kKeyDown}},
      {"\x1b[C", {kKeyRight}},
      {"\x1b[D", {kKeyLeft}},
      {"\x1bOA", {kKeyUp}},  // application cursor mode
      {"\x1b[H", {kKeyHome}},
      {"\x1b[F", {kKeyEnd}},
      {"\x1bOH", {kKeyHome}},
      {"\x1b[1~", {kKeyHome}},
      {"\x1b[4~", {kKeyEnd}},
      {"\x1b[7~", {kKeyHome}},  // rxvt
      {"\x1b[2~", {kKeyIns}},
      {"\x1b[3~", {kKeyDel}},
      {"\x1b[5~", {kKeyPgUp}},
      {"\x1b[6~", {kKeyPgDn}},
      {"\x1b[1;5D", {kKeyCtrlLeft}},
      {"\x1b[1;5C", {kKeyCtrlRight}},
      {"\x1b[1;5H", {kKeyCtrlHome}},
      {"\x1b[1;5F", {kKeyCtrlEnd}},
      {"\x1b[6;5~", {kKeyCtrlPgDn}},
      {"\x1bOd", {kKeyCtrlLeft}},  // rxvt
      {"\x1bOP", {kKeyF1}},
      {"\x1bOS", {kKeyF1 + 3}},
      {"\x1b[15~", {kKeyF1 + 4}},
      {"\x1b[17~", {kKeyF1 + 5}},
      {"\x1b[21~", {kKeyF1 + 9}},
      {"\x1b[23~", {kKeyF1 + 10}},
      {"\x1b[24~", {kKeyF12}},
      {"\x1b[[A", {kKeyF1}},  // Linux console
      {"\x1b[[E", {kKeyF1 + 4}},
      {"\x1b[1;2D", {kKeyUnknown}},  // Shift-Left: no such key here
      {"\x1b[99~", {kKeyUnknown}},
      {"\x1b[?1;2c", {kKeyUnknown}},  // a terminal report, not a key
      {"\x1b[Ax", {kKeyUp, 'x'}},
      {"\x1b[", {kEscape, '['}},  // cut short: ESC and the bytes as typed
      {"\x1b[1;", {kEscape, '[', '1', ';'}},
      {"\x1b[1\x1b[A", {kKeyUnknown, kKeyUp}},  // a new ESC ends a broken sequence
      {"\xc3\xa9", {0x82}},                     // é has a code page 437 glyph
      {"\xe2\x98\xba", {typed_glyph(1)}},       // so has the smiling face, code 1
      {"\xe2\x82\xac", {kKeyUnknown}},          // the euro sign has none
      {"\xc3", {kKeyUnknown}},                  // cut short
      {"\xc3x", {kKeyUnknown, 'x'}},            // broken
      {"\xff", {kKeyUnknown}},                  // never starts a UTF-8 character
      // Typed characters whose glyph has a control key's code stay characters.
      {"\xc2\xa7", {typed_glyph(21)}},       // § (Shift-3 in Germany), not Ctrl-U
      {"\xe2\x99\xa5", {typed_glyph(3)}},    // ♥, not Ctrl-C
      {"\xe2\x86\x90", {typed_glyph(27)}},   // ←, not ESC
      {"\xe2\x99\xaa", {typed_glyph(13)}},   // ♪, not Enter
      {"\xc2\xb6", {typed_glyph(20)}},       // ¶, not Ctrl-T
      {"\xe2\x97\x98", {typed_glyph(8)}},    // ◘, not Backspace
      {"\xe2\x97\x8b", {typed_glyph(9)}},    // ○, not Tab
      {"\xe2\x8c\x82", {typed_glyph(127)}},  // ⌂
      {"\xe2\x96\xbc", {typed_glyph(31)}},   // ▼, the last low glyph
      // Mouse reports and paste markers are no keys; pasted text is typed.
      {"\x1b[M !!", {}},               // X10 mouse: button and position bytes
      {"\x1b[M\xff\x1b\xc3x", {'x'}},  // its three bytes are taken whatever they are
      {"\x1b[<0;12;5M", {}},           // SGR mouse press
      {"\x1b[<0;12;5m1", {'1'}},       // and release
      {"\x1b[200~1.5\r\x1b[201~", {'1', '.', '5', kEnter}},
      {"\x1b[M !", {}},              // cut short: dropped, not typed
      {"\x1b[202~", {kKeyUnknown}},  // no marker
      // Focus reports, sent when another program left focus reporting on.
      {"\x1b[I\x1b[O1", {'1'}},
      // Terminal strings (OSC, DCS, APC, PM, SOS) are dropped to their BEL or ST.
      {"\x1b]11;rgb:0000/0000/0000\x1b\\1", {'1'}},
      {"\x1b]0;1 title\a1", {'1'}},
      {"\x1bP1$r0m\x1b\\1", {'1'}},
      {"\x1b_Gi=1;OK\x1b\\1", {'1'}},
      {"\x1b^private\a1", {'1'}},
      {"\x1bXstart of string\x1b\\1", {'1'}},
      {"\x1b]" + std::string(100000, '9') + "\a1", {'1'}},  // however long
      {"\x1b]0;x\x1b[A", {kKeyUp}},         // an ESC that is no ST ends it: a key follows
      {"\x1b]0;cut short", {}},             // the input ended inside it: nothing typed
      {"\x1b]", {kEscape, ']'}},            // the introducer alone is what was typed
      {"\x1b]0;t\a\x1b]", {kEscape, ']'}},  // also after a whole string
      {"\x1bP\r\n\x7f\x03\a1", {'1'}},      // control bytes inside are the string's
      // A control sequence longer than any key is dropped whole, to its final byte.
      {"\x1b[" + std::string(40, '9') + "~1", {kKeyUnknown, '1'}},
      {"\x1b[" + std::string(100000, ';') + "A1", {kKeyUnknown, '1'}},
      {"\x1b[" + std::string(40, '9') + "\x1b[A", {kKeyUnknown, kKeyUp}},
      {"\x1b[" + std::string(40, '9'), {kKeyUnknown}},  // cut short: no digits typed
      // Overlong and out-of-range UTF-8 forms are no characters.
      {"\xe0\x80\xb1", {kKeyUnknown, kKeyUnknown, kKeyUnknown}},
      {"\xf0\x80\x80\xb1", {kKeyUnknown, kKeyUnknown, kKeyUnknown, kKeyUnknown}},
      {"\xe0\x9f\xbf", {kKeyUnknown, kKeyUnknown, kKeyUnknown}},
      {"\xf0\x8f\xbf\xbf", {kKeyUnknown, kKeyUnknown, kKeyUnknown, kKeyUnknown}},
      {"\xed\xa0\x80", {kKeyUnknown, kKeyUnknown, kKeyUnknown}},  // a surrogate
      {"\xf4\x90\x80\x80", {kKeyUnknown, kKeyUnknown, kKeyUnknown, kKeyUnknown}},
      {"\xc0\xb1", {kKeyUnknown, kKeyUnknown}},
      {"\xe0\xa0\x80\xe2\x98\xba", {kKeyUnknown, typed_glyph(1)}},  // the shortest forms stay
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

// rxvt's keys, each beside its partner, so that a swap of two fails here:
// Home and End, Ctrl-Left and Ctrl-Right, and its own Shift (ESC [ n $, ESC [
// c) and Ctrl (ESC [ n ^) forms.
TEST(KeyDecoder, RxvtKeys) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"\x1b[7~", {kKeyHome}},
      {"\x1b[8~", {kKeyEnd}},
      {"\x1bOd", {kKeyCtrlLeft}},
      {"\x1bOc", {kKeyCtrlRight}},
      {"\x1bOa", {kKeyUnknown}},  // Ctrl-Up: no such key here
      {"\x1bOb", {kKeyUnknown}},  // Ctrl-Down
      {"\x1b[d", {kKeyUnknown}},  // Shift-Left: no such key here, as with xterm's
      {"\x1b[c", {kKeyUnknown}},  // Shift-Right
      {"\x1b[a", {kKeyUnknown}},  // Shift-Up
      {"\x1b[7^", {kKeyCtrlHome}},
      {"\x1b[8^", {kKeyCtrlEnd}},
      {"\x1b[5^", {kKeyCtrlPgUp}},
      {"\x1b[6^", {kKeyCtrlPgDn}},
      {"\x1b[3^", {kKeyUnknown}},    // Ctrl-Del: no such key
      {"\x1b[11^", {kKeyUnknown}},   // Ctrl-F1
      {"\x1b[1;5^", {kKeyUnknown}},  // no modifier parameter in that form
      // Shift with a numbered key ends in $, which is no final byte elsewhere:
      // the key ends there, and what is typed after it stays typed.
      {"\x1b[7$45\r", {kKeyUnknown, '4', '5', kEnter}},  // Shift-Home
      {"\x1b[8$\r", {kKeyUnknown, kEnter}},              // Shift-End
      {"\x1b[3$1", {kKeyUnknown, '1'}},                  // Shift-Del
      {"\x1b[2$", {kKeyUnknown}},                        // Shift-Ins
      {"\x1b[23$", {kKeyUnknown}},                       // Shift-F11
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decode(c.bytes, true, EscapeThenByte::kAltChord), c.keys)
        << testing::PrintToString(c.bytes) << " with Alt chords";
  }
}

// The bytes no UTF-8 character starts with, F5 to FF past U+10FFFF among them:
// each is a key of its own, and the continuation bytes after it are not taken
// into a character.
TEST(KeyDecoder, LeadBytesBeyondUtf8) {
  for (int lead = 0xF5; lead <= 0xFF; ++lead) {
    const std::string bytes = std::string(1, static_cast<char>(lead)) + "\x80\x80\x80" + "1";
    const std::string label = testing::PrintToString(bytes);
    EXPECT_EQ(decode(bytes),
              (std::vector<Key>{kKeyUnknown, kKeyUnknown, kKeyUnknown, kKeyUnknown, '1'}))
        << label;
    EXPECT_EQ(decode(bytes.substr(0, 2) + "1"), (std::vector<Key>{kKeyUnknown, kKeyUnknown, '1'}))
        << label;
    // Alt with such a byte is one key; the bytes after it are their own.
    EXPECT_EQ(decode("\x1b" + bytes, true, EscapeThenByte::kAltChord),
              (std::vector<Key>{kKeyAlt, kKeyUnknown, kKeyUnknown, kKeyUnknown, '1'}))
        << label;
    // Outside UTF-8 every byte is its code.
    EXPECT_EQ(decode(bytes.substr(0, 1), false), std::vector<Key>{lead}) << label;
  }
  // F4, the last lead byte, still starts the last characters.
  EXPECT_EQ(decode("\xf4\x8f\xbf\xbf"
                   "1"),
            (std::vector<Key>{kKeyUnknown, '1'}));
}

// A terminal: ESC and a byte within the escape timeout are Alt and that key.
TEST(KeyDecoder, AltChords) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"\x1b"
       "a",
       {kKeyAlt}},
      {"\x1b"
       "A1",
       {kKeyAlt, '1'}},
      {"\x1bx\x1b", {kKeyAlt, kEscape}},
      {"\x1b\r", {kKeyAlt}},              // Alt-Enter
      {"\x1b\x7f", {kKeyAlt}},            // Alt-Backspace
      {"\x1b\x03", {kKeyAlt}},            // Alt-Ctrl-C is no break
      {"\x1b\xc3\xa9x", {kKeyAlt, 'x'}},  // Alt-é: one key for the whole character
      {"\x1b\xe2\x86\x90", {kKeyAlt}},    // Alt-←
      {"\x1b\xc3", {kKeyAlt}},            // cut short
      {"\x1b\xc3x", {kKeyAlt, 'x'}},      // broken
      {"\x1b\xff", {kKeyAlt}},
      {"\x1b[", {kKeyAlt}},              // Alt-[ alone, once the timeout has passed
      {"\x1bO", {kKeyAlt}},              // Alt-O
      {"\x1b[1;", {kKeyAlt, '1', ';'}},  // a sequence cut short: Alt-[ and what followed
      {"\x1b", {kEscape}},               // ESC alone is still ESC
      {"\x1b\x1b", {kEscape, kEscape}},  // and ESC begins a sequence of its own
      {"\x1b[A", {kKeyUp}},              // sequences are still keys
      {"\x1b[M !!", {}},
      {"\x1b[200~x\x1b[201~", {'x'}},
      {"\x1b]", {kKeyAlt}},  // Alt-] alone
      {"\x1bP", {kKeyAlt}},  // Alt-P
      {"\x1b_", {kKeyAlt}},  // Alt-_
      {"\x1b]11;rgb:0/0/0\x1b\\1", {'1'}},
      {"\x1bP1$r0m\x1b\\", {}},
      {"\x1b[I", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode(c.bytes, true, EscapeThenByte::kAltChord), c.keys)
        << testing::PrintToString(c.bytes);
  EXPECT_EQ(decode("\x1b\xe9", false, EscapeThenByte::kAltChord), std::vector<Key>{kKeyAlt});
}

// Alt with a key that sends a sequence, as a terminal family sends it: ESC,
// then the key's own sequence. One key of no meaning, as the other Alt chords
// are, in a terminal and in a script alike; the key after it is its own.
TEST(KeyDecoder, AltWithAKeysSequenceIsOneKey) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
    std::vector<Key> with_alt_chords;  // where they differ
  };
  const Case cases[] = {
      {"\x1b\x1b[D1", {kKeyAlt, '1'}, {}},  // Alt-Left
      {"\x1b\x1b[C", {kKeyAlt}, {}},        // Alt-Right
      {"\x1b\x1b[A", {kKeyAlt}, {}},        // Alt-Up
      {"\x1b\x1b[3~", {kKeyAlt}, {}},       // Alt-Delete
      {"\x1b\x1b[1~", {kKeyAlt}, {}},       // Alt-Home
      {"\x1b\x1b[7~", {kKeyAlt}, {}},       // rxvt's Alt-Home
      {"\x1b\x1b[H", {kKeyAlt}, {}},
      {"\x1b\x1bOP", {kKeyAlt}, {}},   // Alt-F1
      {"\x1b\x1b[11~", {kKeyAlt}, {}},  // rxvt's Alt-F1
      {"\x1b\x1bOD", {kKeyAlt}, {}},    // application cursor mode
      {"\x1b\x1b[[A", {kKeyAlt}, {}},   // the Linux console's F1
      {"\x1b\x1b[1;5D", {kKeyAlt}, {}},
      {"\x1b\x1bOd", {kKeyAlt}, {}},  // rxvt's Ctrl-Left
      {"\x1b\x1b[7^", {kKeyAlt}, {}},
      // Alt with a key that names nothing here names nothing still.
      {"\x1b\x1b[99~", {kKeyUnknown}, {}},
      {"\x1b\x1b[7$1", {kKeyUnknown, '1'}, {}},
      {"\x1b\x1b[" + std::string(40, '9') + "~1", {kKeyUnknown, '1'}, {}},
      {"\x1b\x1b[1\x1b[A", {kKeyUnknown, kKeyUp}, {}},
      // Of three ESCs the first is alone.
      {"\x1b\x1b\x1b[D", {kEscape, kKeyAlt}, {}},
      {"\x1b\x1b", {kEscape, kEscape}, {}},
      {"\x1b\x1b\x1b", {kEscape, kEscape, kEscape}, {}},
      // What is no key sequence leaves the first ESC alone.
      {"\x1b\x1bx", {kEscape, kEscape, 'x'}, {kEscape, kKeyAlt}},
      {"\x1b\x1b[", {kEscape, kEscape, '['}, {kEscape, kKeyAlt}},  // cut short
      {"\x1b\x1b[M !!1", {kEscape, '1'}, {}},                     // a mouse report
      {"\x1b\x1b[<0;12;5M1", {kEscape, '1'}, {}},
      {"\x1b\x1b[200~x\x1b[201~", {kEscape, 'x'}, {}},  // a paste
      {"\x1b\x1b[I1", {kEscape, '1'}, {}},               // a focus report
      {"\x1b\x1b]0;t\a1", {kEscape, '1'}, {}},            // a terminal string
      {"\x1b\x1bP1$r0m\x1b\\1", {kEscape, '1'}, {}},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.bytes);
    EXPECT_EQ(decode(c.bytes), c.keys) << label;
    EXPECT_EQ(decode(c.bytes, true, EscapeThenByte::kAltChord),
              c.with_alt_chords.empty() ? c.keys : c.with_alt_chords)
        << label << " with Alt chords";
  }
  KeyDecoder decoder(true);
  decoder.add_sequence("\x1bO5D", kKeyCtrlLeft);  // a terminal's own string
  std::deque<Key> keys;
  decoder.feed("\x1b\x1bO5D1", keys);
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), (std::vector<Key>{kKeyAlt, '1'}));
}

// A control sequence runs to its final byte through parameters (0x30 to 0x3F)
// and intermediates (0x20 to 0x2F), over-long or not, and its numbers are
// bounded: one too large names no key, however it would wrap.
TEST(KeyDecoder, ParametersAndIntermediatesBelongToTheSequence) {
  const std::string long_run(40, '1');
  const struct {
    std::string bytes;
    std::vector<Key> keys;
  } cases[] = {
      {"\x1b[2 q1", {kKeyUnknown, '1'}},  // an intermediate: a cursor shape's form
      {"\x1b[1!~1", {kKeyUnknown, '1'}},
      {"\x1b[" + long_run + " q1", {kKeyUnknown, '1'}},  // over-long, ended past its blank
      {"\x1b[" + long_run + "!p1", {kKeyUnknown, '1'}},
      {"\x1b[" + long_run + "/~1", {kKeyUnknown, '1'}},  // the last intermediate
      {"\x1b[" + long_run + "$$$$~1", {kKeyUnknown, '1'}},
      {"\x1b[" + long_run + "<=>?~1", {kKeyUnknown, '1'}},  // private markers are parameters
      {"\x1b[4294967299~", {kKeyUnknown}},                  // 2^32 + 3: not Del
      {"\x1b[1;4294967301D", {kKeyUnknown}},                // 2^32 + 5: not Ctrl-Left
      {"\x1b[1;4294967297D", {kKeyUnknown}},                // 2^32 + 1: not Left
      {"\x1b[18446744073709551619~", {kKeyUnknown}},        // 2^64 + 3
      {"\x1b[1001~", {kKeyUnknown}},
      {"\x1b[999999999999999999999999999;5D1", {kKeyUnknown, '1'}},
      {"\x1b[24~", {kKeyF12}},
      {"\x1b[1;5D", {kKeyCtrlLeft}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decode(c.bytes, true, EscapeThenByte::kAltChord), c.keys)
        << testing::PrintToString(c.bytes) << " with Alt chords";
  }
}

TEST(KeyDecoder, HighBytesAreCodesOutsideUtf8) {
  EXPECT_EQ(decode("\xc3\xa9\xff", false), (std::vector<Key>{0xc3, 0xa9, 0xff}));
}

// The locale is asked once, at the first byte from 128 to 255 (also after an
// ESC), and its answer decides that byte and every one after it.
TEST(KeyDecoder, TheLocaleIsAskedAtTheFirstHighByteOnly) {
  static int asked = 0;
  static bool answer = false;
  const auto ask = [] {
    ++asked;
    return answer;
  };
  const struct {
    std::string bytes;
    bool utf8;
    EscapeThenByte escape_then_byte;
    int asked;
    std::vector<Key> keys;
  } cases[] = {
      {"ab\x1b[D\r\x7f", true, EscapeThenByte::kTwoKeys, 0, {'a', 'b', kKeyLeft, '\r', kBackspace}},
      {"a\xc3\xa9\xc3\xa9", true, EscapeThenByte::kTwoKeys, 1, {'a', 0x82, 0x82}},
      {"a\xc3\xa9", false, EscapeThenByte::kTwoKeys, 1, {'a', 0xc3, 0xa9}},
      {"\x1b\xc3\xa9", true, EscapeThenByte::kAltChord, 1, {kKeyAlt}},
      {"\x1b\xc3\xa9", false, EscapeThenByte::kAltChord, 1, {kKeyAlt, 0xa9}},
  };
  for (const auto& c : cases) {
    asked = 0;
    answer = c.utf8;
    KeyDecoder decoder(+ask);
    decoder.set_escape_then_byte(c.escape_then_byte);
    std::deque<Key> keys;
    decoder.feed(c.bytes, keys);
    decoder.flush(keys);
    EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), c.keys)
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(asked, c.asked) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, TerminalSequencesComeFirst) {
  KeyDecoder decoder(true);
  decoder.add_sequence("\x1b[M", kKeyF1 + 6);     // a made-up terminal's F7
  decoder.add_sequence("plain", kKeyF1);          // not an escape sequence: ignored
  decoder.add_sequence("\x1bO5D", kKeyCtrlLeft);  // an older xterm's: open past ESC O 5
  std::deque<Key> keys;
  decoder.feed("\x1b[M\x1b[A\x1bO5D", keys);
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()),
            (std::vector<Key>{kKeyF1 + 6, kKeyUp, kKeyCtrlLeft}));
}

TEST(KeyDecoder, PendingUntilTheSequenceIsComplete) {
  KeyDecoder decoder(true);
  std::deque<Key> keys;
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[1;5", keys);
  EXPECT_TRUE(decoder.pending());
  EXPECT_TRUE(keys.empty());
  decoder.feed("D", keys);
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(keys.front(), kKeyCtrlLeft);
}

TEST(KeyDecoder, EndlessSequenceIsDroppedNotBuffered) {
  const std::vector<Key> keys = decode("\x1b[" + std::string(100, '1') + "x");
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), kKeyUnknown);
  EXPECT_LE(keys.size(), 100u);
}

}  // namespace
}  // namespace veltrano
