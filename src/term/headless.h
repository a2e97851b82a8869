// Running without a terminal: keys from standard input, the last screen to
// standard output.
#pragma once

namespace veltrano {

int run_headless(bool utf8_input);

}  // namespace veltrano
