// Writing to the terminal, through the one loop over short writes,
// interruptions and an output left non-blocking (report/descriptor_write.h).
// Both forms use only write(), poll() and fcntl(), so a signal handler may
// call them.
#pragma once

#include <string_view>

namespace veltrano {

// All of `bytes`, however long the terminal takes; false once it is gone.
bool write_all(int fd, std::string_view bytes);

// What goes through at once or within `wait_ms`; it never blocks longer, and
// the rest is given up: a terminal that does not read must not keep the
// program from ending. False when something was given up.
bool write_within(int fd, std::string_view bytes, int wait_ms);

}  // namespace veltrano
