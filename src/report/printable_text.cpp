/*
 * Escapes bytes one at a time, so an ESC byte becomes the four characters \x1b; `most` counts
 * bytes of the input, and the result can be longer.
 */
#include "report/printable_text.h"

namespace veltrano {

std::string printable_text(std::string_view text, size_t most) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (size_t i = 0; i < text.size() && i < most; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    }
  }
  if (text.size() > most) shown += "...";
  return shown;
}

}  // namespace veltrano
