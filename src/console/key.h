// A key is a character code (0..255) or a named key without one.
#pragma once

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
  kKeyBreak,
  kKeyUnknown,  // a sequence or character that names no key we know
};

// Character codes the program gives a meaning to.
enum CharacterCode : Key {
  kCtrlC = 3,
  kBackspace = 8,
  kTab = 9,
  kCtrlJ = 10,
  kEnter = 13,
  kCtrlT = 20,
  kEscape = 27,
};

inline bool has_character_code(Key key) { return key >= 0 && key <= 255; }

}  // namespace veltrano
