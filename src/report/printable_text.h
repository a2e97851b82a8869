// Text from outside the program (an argument, TERM) as a message may show it.
#pragma once

#include <string>
#include <string_view>

namespace veltrano {

// Printable ASCII as it is; every other byte, and `\` itself, as \xHH, so that
// nothing in it can act on a terminal and every byte can be read back. Longer
// than `most` bytes, it is cut there and "..." follows.
std::string printable_text(std::string_view text, size_t most = std::string_view::npos);

// How much of a refused outside value (an argument, a lap time of a log, TERM)
// a message shows: enough to tell which it was, while a huge one stays one line.
constexpr size_t kLongestOutsideTextShown = 40;

}  // namespace veltrano
