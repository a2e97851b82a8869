#include "numbers/text_answer.h"

namespace veltrano {

std::optional<std::string> convert_text(std::string_view answer) {
  const size_t start = answer.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::string();
  std::string_view rest = answer.substr(start);
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const size_t close = rest.find('"');
    if (close == std::string_view::npos) return std::string(rest);
    if (rest.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, close));
  }
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, rest.find_last_not_of(' ') + 1));
}

}  // namespace veltrano
