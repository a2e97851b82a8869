#include "term/typed_ahead.h"

#include <algorithm>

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
    : left_(translates(user) ? waiting : 0) {}

void TypedAhead::restore(std::span<char> bytes) {
  const size_t read_by_user = std::min(left_, bytes.size());
  std::replace(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(read_by_user),
               static_cast<char>(kCtrlJ), static_cast<char>(kEnter));
  left_ -= read_by_user;
}

}  // namespace veltrano
