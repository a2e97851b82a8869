/*
 * Draws a Screen on the web page through the JavaScript object VeltranoPage. Each row to be
 * redrawn goes over as UTF-8 text with 80 colour bytes, one per column. The cursor follows even
 * when no row changed, and page_shown comes last, once the whole update is handed over.
 */
#include "page_display.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "screen/glyphs.h"

// clang-format off
EM_JS(void, page_set_row, (int row, const char* text, const uint8_t* colours), {
  VeltranoPage.set_row(row, UTF8ToString(text), HEAPU8.subarray(colours, colours + 80));
});
EM_JS(void, page_set_cursor, (int row, int column, const char* shape), {
  VeltranoPage.set_cursor(row, column, UTF8ToString(shape));
});
EM_JS(void, page_shown, (), {
  VeltranoPage.shown();
});
EM_JS(void, page_ring_bell, (), {
  VeltranoPage.ring_bell();
});
// clang-format on

namespace veltrano {

namespace {

void show_row(const Screen& screen, int row) {
  std::string text;
  std::array<uint8_t, Screen::kColumns> colours;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell& cell = screen.cell(row, column);
    append_utf8(text, glyph_of(cell.code));
    // The foreground takes the low four bits and the background the high four: 7 on 1 gives 0x17.
    colours[column - 1] =
        static_cast<uint8_t>((cell.foreground & 15) | (cell.background & 15) << 4);
  }
  // The page gets the colours as a view of this local array, not a copy, so they hold only during
  // the call.
  page_set_row(row, text.c_str(), colours.data());
}

const char* cursor_shape_name(const Screen& screen) {
  if (!screen.cursor_visible()) return "hidden";
  return screen.cursor_shape() == CursorShape::kBlock ? "block" : "underline";
}

}  // namespace

void PageDisplay::show(const Screen& now, const Screen* before) {
  // Only the rows written since the last update can differ from what is shown.
  const uint32_t written = before == nullptr ? ~uint32_t{0} : now.written_rows();
  for (int row = 1; row <= Screen::kRows; ++row) {
    // Rows count from 1 but bits from 0: row 3 is bit 2.
    const bool written_row = (written >> (row - 1) & 1) != 0;
    if (written_row && (before == nullptr || !now.same_row(*before, row))) show_row(now, row);
  }
  page_set_cursor(now.row(), now.column(), cursor_shape_name(now));
  page_shown();
}

void PageDisplay::ring_bell() { page_ring_bell(); }

}  // namespace veltrano
