// The terminal's terminfo entry, read through the terminfo library. The
// library is loaded only when a terminal is used: the command line and
// headless runs start without it.
#pragma once

#include <string>

namespace veltrano {

// The library the program loads (an ncurses ABI 6 libtinfo).
inline constexpr const char* kTerminfoLibrary = "libtinfo.so.6";

// Loads the terminfo library once; empty when it is there, else why it cannot be used.
std::string load_terminfo();
// Reads the entry TERM names for the terminal on `fd`, once for the whole run;
// false when there is none. Needs load_terminfo() first.
bool read_terminfo_entry(int fd);
// Frees the entry read, if one was.
void free_terminfo_entry();

// From the entry read: empty when it has no such string.
std::string terminfo_string(const char* name);
// Negative when the entry has no such number.
int terminfo_number(const char* name);
bool terminfo_flag(const char* name);
// `capability` with its parameters; empty when `capability` is. Loads the
// library if need be.
std::string with_parameters(const std::string& capability, int first, int second = 0);

}  // namespace veltrano
