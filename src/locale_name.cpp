#include "locale_name.h"

namespace veltrano {

std::optional<bool> utf8_by_name(std::string_view name) {
  if (name == "C" || name == "POSIX") return false;
  // The codeset runs from the dot to the modifier; a dot within the modifier is none.
  const std::string_view before_modifier = name.substr(0, name.find('@'));
  const size_t dot = before_modifier.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view codeset = before_modifier.substr(dot + 1);
  if (codeset.empty()) return std::nullopt;
  // Letters lowered, digits kept, every other sign dropped.
  constexpr std::string_view kUtf8 = "utf8";
  size_t matched = 0;
  for (const char c : codeset) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) continue;
    const char lowered = letter ? static_cast<char>(c | 0x20) : c;
    if (matched == kUtf8.size() || lowered != kUtf8[matched]) return false;
    ++matched;
  }
  return matched == kUtf8.size();
}

}  // namespace veltrano
