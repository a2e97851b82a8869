// Code page 437: the glyph each of the 256 character codes shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veltrano {

// The Unicode character for a code's glyph; code 0 shows as a blank.
char32_t glyph_of(uint8_t code);
// The code whose glyph is `character`, if there is one.
std::optional<uint8_t> code_of_glyph(char32_t character);
void append_utf8(std::string& out, char32_t character);

}  // namespace veltrano
