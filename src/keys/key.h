// A key is a character code (0..255), a typed glyph, or a named key without one.
#pragma once

#include <cstdint>

namespace veltrano {

using Key = int;

// Named keys sit above 255 so they cannot collide with character codes.
enum NamedKey : Key {
  kKeyLeft = 256,
  kKeyRight,
  kKeyUp,
  kKeyDown,
  kKeyHome,
  kKeyEnd,
  kKeyIns,
  kKeyDel,
  kKeyPgUp,
  kKeyPgDn,
  kKeyCtrlLeft,
  kKeyCtrlRight,
  kKeyCtrlHome,
  kKeyCtrlEnd,
  kKeyCtrlPgUp,
  kKeyCtrlPgDn,
  kKeyF1,
  kKeyF12 = kKeyF1 + 11,
  kKeyUnknown,  // a sequence or character that names no key we know
  kKeyAlt,      // Alt held with any key: a key without a character code
};

// A character typed as text whose code is also a control key's: the glyph of
// 21 is §, which must type § and not erase the answer as Ctrl-U does. Such keys
// carry their code above every named key.
constexpr Key kTypedGlyph = 0x1000;
constexpr Key typed_glyph(uint8_t code) { return kTypedGlyph + code; }
constexpr bool is_typed_glyph(Key key) { return key >= kTypedGlyph && key <= kTypedGlyph + 255; }

// Character codes the program gives a meaning to. Below the blank every code
// is a Ctrl-letter's (the letter's code less 64), and some keys send one.
enum CharacterCode : Key {
  kCtrlA = 1,
  kCtrlB = 2,
  kCtrlC = 3,
  kCtrlD = 4,
  kCtrlE = 5,
  kCtrlF = 6,
  kCtrlG = 7,
  kCtrlH = 8,
  kCtrlI = 9,
  kCtrlJ = 10,
  kCtrlK = 11,
  kCtrlL = 12,
  kCtrlM = 13,
  kCtrlN = 14,
  kCtrlO = 15,
  kCtrlP = 16,
  kCtrlQ = 17,
  kCtrlR = 18,
  kCtrlS = 19,
  kCtrlT = 20,
  kCtrlU = 21,
  kCtrlV = 22,
  kCtrlW = 23,
  kCtrlX = 24,
  kCtrlY = 25,
  kCtrlZ = 26,
  kEscape = 27,  // also Ctrl-[
  kCtrlBackslash = 28,
  kCtrlRightBracket = 29,
  kCtrl6 = 30,
  kCtrlMinus = 31,
  kBackspace = kCtrlH,
  kTab = kCtrlI,
  kCtrlEnter = kCtrlJ,
  kEnter = kCtrlM,
};

constexpr bool has_character_code(Key key) {
  return (key >= 0 && key <= 255) || is_typed_glyph(key);
}
// For a key with a character code.
constexpr uint8_t character_code(Key key) {
  return static_cast<uint8_t>(is_typed_glyph(key) ? key - kTypedGlyph : key);
}

}  // namespace veltrano
