// Giving the terminal back from a signal handler, where only write() and
// tcsetattr() may be used: everything is prepared before the program starts.
#pragma once

#include <string_view>

namespace veltrano {

// Saves the terminal's modes and the bytes that undo the program's screen
// setup, and installs handlers for the signals that end the program (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT) and for crashes. Each restores, then re-raises.
void prepare_terminal_restore(int terminal_fd, std::string_view reset_bytes);
// The normal way out has given the terminal back: the handlers stand down.
void forget_terminal_restore();

}  // namespace veltrano
