// Keys typed before the program took the terminal: the user's modes had them
// first. What those modes did to them is undone where it can be, so a key
// typed ahead means what it means once the program runs (Enter is Enter).
#pragma once

#include <termios.h>

#include <cstddef>
#include <span>

namespace veltrano {

class TypedAhead {
 public:
  // Nothing was typed ahead.
  TypedAhead() = default;
  // `waiting` bytes were waiting, read through the `user` modes, when the
  // terminal was taken with translation of Enter stopped first (see
  // `stops_translating`): every byte after them reached the program as the
  // keyboard sent it.
  TypedAhead(const termios& user, size_t waiting);

  // The user's modes with everything turned off that this undoes: set before
  // the bytes waiting are counted, so none that comes while they are counted
  // is changed on its way in.
  static termios stops_translating(const termios& user);
  // Whether `user` changes keys on their way in that this undoes.
  static bool translates(const termios& user);

  // The next bytes read from the keyboard, in order: those the user's modes
  // read put back as typed. Only Enter can be: ICRNL made it a line feed.
  void restore(std::span<char> bytes);

 private:
  size_t left_ = 0;  // of the bytes to come, how many the user's modes read
  // Lines were whole lines (ICANON): a Ctrl-D that ended one left a NUL, which
  // the count leaves out.
  bool lines_ = false;
};

}  // namespace veltrano
