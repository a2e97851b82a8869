// Running in a real terminal through ncursesw.
#pragma once

namespace veltrano {

int run_terminal(bool utf8);

}  // namespace veltrano
