// Running in a real terminal through ncursesw.
#pragma once

namespace veltrano {

// 2 with a one-line message when standard output is no terminal or TERM names
// no terminal that can move its cursor; otherwise the program's own status.
int run_terminal(bool utf8);

}  // namespace veltrano
