// Blanks off either end of a text: the one place that trims, for every room.
#pragma once

#include <string_view>

namespace veltrano {

// Only blanks (' ') go; other white space is text. Both give a part of `text`.
std::string_view without_leading_blanks(std::string_view text);
std::string_view without_trailing_blanks(std::string_view text);

}  // namespace veltrano
