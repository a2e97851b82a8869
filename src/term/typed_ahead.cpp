#include "term/typed_ahead.h"

#include "keys/key.h"

namespace veltrano {

bool TypedAhead::translates(const termios& user) {
  // With IGNCR the Enters were dropped: the line feeds left are Ctrl-J's.
  return (user.c_iflag & ICRNL) != 0 && (user.c_iflag & IGNCR) == 0;
}

termios TypedAhead::stops_translating(const termios& user) {
  termios modes = user;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  return modes;
}

TypedAhead::TypedAhead(const termios& user, size_t waiting)
    : left_(translates(user) ? waiting : 0), lines_((user.c_lflag & ICANON) != 0) {}

void TypedAhead::restore(std::span<char> bytes) {
  for (char& byte : bytes) {
    if (left_ == 0) return;
    // Linux counts a line's bytes without the NUL its Ctrl-D left; a NUL
    // typed (Ctrl-Space) looks the same, and then one byte more is taken for
    // the user's: only a Ctrl-J typed right after the keys typed ahead would
    // tell.
    if (byte == '\0' && lines_) continue;
    if (byte == static_cast<char>(kCtrlJ)) byte = static_cast<char>(kEnter);
    --left_;
  }
}

}  // namespace veltrano
