// What the program takes from a terminal's terminfo entry, and where each
// capability goes: a field of what drawing needs, a key, or the session's own.
// The names are written here once: the list the entry is read by
// (kTerminfoStrings) is made of these tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keys/key.h"

namespace veltrano {

// What drawing needs from the terminal's terminfo entry.
struct TerminalCapabilities {
  std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cud, cud1, cuu, cuu1, cr;
  // Without clear, the screen is cleared by a move home and ed, or el on each row.
  std::string clear, ed, el, sgr0, bold, setaf, setab;
  std::string civis, cnorm, cvvis, ss;  // ss: DECSCUSR-like, with one parameter
  int colors = 0;
  bool bce = false;   // erasing fills with the current background
  bool am = false;    // writing the last column wraps...
  bool xenl = false;  // ...only with the next character
  // From the terminal's terminfo entry.
  static TerminalCapabilities current();
};

// A capability by its terminfo name, and the field of TerminalCapabilities it fills.
template <typename Value>
struct CapabilityField {
  std::string_view name;
  Value TerminalCapabilities::*field;
};

// Every field but colors, each from its capability.
inline constexpr CapabilityField<std::string> kDrawingStrings[] = {
    {"cup", &TerminalCapabilities::cup},     {"hpa", &TerminalCapabilities::hpa},
    {"vpa", &TerminalCapabilities::vpa},     {"cuf", &TerminalCapabilities::cuf},
    {"cuf1", &TerminalCapabilities::cuf1},   {"cub", &TerminalCapabilities::cub},
    {"cub1", &TerminalCapabilities::cub1},   {"cud", &TerminalCapabilities::cud},
    {"cud1", &TerminalCapabilities::cud1},   {"cuu", &TerminalCapabilities::cuu},
    {"cuu1", &TerminalCapabilities::cuu1},   {"cr", &TerminalCapabilities::cr},
    {"clear", &TerminalCapabilities::clear}, {"ed", &TerminalCapabilities::ed},
    {"el", &TerminalCapabilities::el},       {"sgr0", &TerminalCapabilities::sgr0},
    {"bold", &TerminalCapabilities::bold},   {"setaf", &TerminalCapabilities::setaf},
    {"setab", &TerminalCapabilities::setab}, {"civis", &TerminalCapabilities::civis},
    {"cnorm", &TerminalCapabilities::cnorm}, {"cvvis", &TerminalCapabilities::cvvis},
    {"Ss", &TerminalCapabilities::ss},
};
inline constexpr CapabilityField<bool> kDrawingFlags[] = {
    {"bce", &TerminalCapabilities::bce},
    {"am", &TerminalCapabilities::am},
    {"xenl", &TerminalCapabilities::xenl},
};
// colors is worked out from the entry's number and its colour strings (current()).

// Taking and giving back the terminal, the cursor's own shape and the bell.
inline constexpr std::string_view kSessionStrings[] = {"Se", "bel", "smcup", "rmcup", "op"};

// A key's capability, and the key its string is.
struct KeyCapability {
  std::string_view name;
  Key key;
};

// The terminal's own strings for the keys, where terminfo knows them.
inline constexpr KeyCapability kKeyCapabilities[] = {
    {"kcub1", kKeyLeft},     {"kcuf1", kKeyRight},    {"kcuu1", kKeyUp},
    {"kcud1", kKeyDown},     {"khome", kKeyHome},     {"kend", kKeyEnd},
    {"kich1", kKeyIns},      {"kdch1", kKeyDel},      {"kpp", kKeyPgUp},
    {"knp", kKeyPgDn},       {"kLFT5", kKeyCtrlLeft}, {"kRIT5", kKeyCtrlRight},
    {"kHOM5", kKeyCtrlHome}, {"kEND5", kKeyCtrlEnd},  {"kNXT5", kKeyCtrlPgDn},
    {"kPRV5", kKeyCtrlPgUp}, {"kf1", kKeyF1},         {"kf2", kKeyF1 + 1},
    {"kf3", kKeyF1 + 2},     {"kf4", kKeyF1 + 3},     {"kf5", kKeyF1 + 4},
    {"kf6", kKeyF1 + 5},     {"kf7", kKeyF1 + 6},     {"kf8", kKeyF1 + 7},
    {"kf9", kKeyF1 + 8},     {"kf10", kKeyF1 + 9},    {"kf11", kKeyF1 + 10},
    {"kf12", kKeyF1 + 11},
};

// A terminal's own string for a key.
struct KeyString {
  std::string bytes;
  Key key;
};

// Everything the real terminal takes from the entry: what drawing needs, the
// bell, its own strings for the keys, and the entry's size, for a window that
// tells none.
struct TerminalDescription {
  TerminalCapabilities drawing;
  std::string bell;  // empty: BEL
  std::vector<KeyString> keys;
  int lines = 0;  // 0 when the entry has none
  int columns = 0;
  // From the terminal's terminfo entry.
  static TerminalDescription current();
};

}  // namespace veltrano
