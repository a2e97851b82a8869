/*
 * Turns a typed answer into a text, its first nonblank character choosing between the quoted and
 * the bare form.
 */
#include "numbers/text_answer.h"

#include "numbers/blanks.h"

namespace veltrano {

std::optional<std::string> convert_text(std::string_view answer) {
  std::string_view rest = without_leading_blanks(answer);
  if (rest.empty()) return std::string();
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const size_t close = rest.find('"');
    // Without a closing quote the rest is taken whole, commas and trailing blanks included.
    if (close == std::string_view::npos) return std::string(rest);
    if (!without_leading_blanks(rest.substr(close + 1)).empty()) return std::nullopt;
    return std::string(rest.substr(0, close));
  }
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(without_trailing_blanks(rest));
}

}  // namespace veltrano
