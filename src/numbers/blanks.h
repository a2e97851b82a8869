// Blanks off either end of a text: the one place that trims, for every room.
#pragma once

#include <string_view>

namespace veltrano {

// Only blanks (' ') go; other white space is text. Both give a part of `text`.
std::string_view without_leading_blanks(std::string_view text);
std::string_view without_trailing_blanks(std::string_view text);
// Both: a screen's text as a word or a field, without the blanks that lay it out.
std::string_view without_blanks_around(std::string_view text);

// A line of a file lays its fields out with tabs as well as blanks.
bool is_blank_or_tab(char c);
// Blanks and tabs off both ends: a file's field or line without its layout.
std::string_view without_blanks_and_tabs_around(std::string_view text);

}  // namespace veltrano
