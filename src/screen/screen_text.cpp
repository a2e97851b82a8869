/*
 * Turns the cell grid into text, row by row through glyph_of.
 */
#include "screen/screen_text.h"

#include "screen/glyphs.h"

namespace veltrano {

std::string screen_text(const Screen& screen) {
  std::string text;
  text.reserve(Screen::kRows * (Screen::kColumns + 1));
  for (int row = 1; row <= Screen::kRows; ++row) {
    // Blanks are judged by glyph, not code; an all-blank row reaches 0 and adds only its newline.
    int last = Screen::kColumns;
    while (last > 0 && glyph_of(screen.cell(row, last).code) == U' ') --last;
    for (int column = 1; column <= last; ++column)
      append_utf8(text, glyph_of(screen.cell(row, column).code));
    text += '\n';
  }
  return text;
}

}  // namespace veltrano
