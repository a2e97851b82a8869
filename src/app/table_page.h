// Menu key 7: the time-versus-speed table page.
#pragma once

#include <string>

#include "app/next.h"
#include "calc/calculator_state.h"
#include "console/console.h"
#include "numbers/mask.h"

namespace veltrano {

// What a table field shows in place of a value with no number: the speed of a
// time of 0, or any time or speed beyond the single range.
constexpr const char* kNoValueMarker = "----";

// Field `column` (0 to 8) of a table row.
const MaskField& table_field(int column);

// What field `column` (0 to 8) of a table row shows for a value: its field
// text, or the marker when the value has no number.
std::string table_field_text(float value, int column);

// The table page without its wait: the value panel, then an empty row 9 and
// from row 10 the table's lines (English or metric), the cursor left at the
// row after them.
constexpr int kTableFirstRow = 10;
void draw_table_page(Screen& screen, const CalculatorState& state);

// Refused (fewer than two values given): back to the main loop at once.
// Shown: waits for a key, then the restart point.
Next show_table(Console& console, const CalculatorState& state);

}  // namespace veltrano
