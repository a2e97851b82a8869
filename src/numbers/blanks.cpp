/*
 * Trims texts by narrowing the view, copying nothing, so a result is valid only as long as the
 * characters it points into.
 */
#include "numbers/blanks.h"

namespace veltrano {

std::string_view without_leading_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // A text of blanks only has no first character to start from, and substr at npos would throw.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view without_trailing_blanks(std::string_view text) {
  // npos + 1 is 0: a text of blanks only leaves nothing.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string_view without_blanks_around(std::string_view text) {
  return without_trailing_blanks(without_leading_blanks(text));
}

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

std::string_view without_blanks_and_tabs_around(std::string_view text) {
  while (!text.empty() && is_blank_or_tab(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank_or_tab(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace veltrano
