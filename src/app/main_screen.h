// The header, the menu and the value panel: the main screen and every page's top.
#pragma once

#include <cstdint>

#include "calc/calculator_state.h"
#include "numbers/mask.h"
#include "screen/screen.h"

namespace veltrano {

// Where the main screen's parts stand, as the functions below draw them: the
// header on rows 1 to 3, the panel's four values on rows 5 to 8, a question or
// a notice from row 10, the menu from row 13.
constexpr int kPanelFirstRow = 5;
constexpr int kPanelLastRow = 8;
constexpr int kQuestionRow = 10;
constexpr int kMenuFirstRow = 13;

// Rows 1 to 3, from the cursor.
void draw_header(Screen& screen);
// Rows 13 to 22; the cursor is left at row 23.
void draw_menu(Screen& screen);
// The value panel's masks for the speed and the length in one unit system;
// none for a unit system that is neither English nor metric.
struct PanelMasks {
  Mask speed;
  Mask length;
};
const PanelMasks* panel_masks(int16_t unit_system);

// Clears, draws the header and rows 4 to 8; the cursor is left at row 9.
void draw_value_panel(Screen& screen, const CalculatorState& state);
void draw_main_screen(Screen& screen, const CalculatorState& state);

}  // namespace veltrano
