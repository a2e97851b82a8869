// Reading a text from a typed answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrano {

// The text up to a comma without its trailing blanks, or everything between
// double quotes. Nothing: the answer is refused (a comma, or more after the quote).
std::optional<std::string> convert_text(std::string_view answer);

}  // namespace veltrano
