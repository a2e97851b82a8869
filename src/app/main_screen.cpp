/*
 * Draws the screen parts from top to bottom, mostly by writing one line after another from the
 * cursor. The value panel clears the screen and puts the header above itself, so it has to be
 * drawn before the menu, which moves to its own row and leaves the rest alone. The masks for speed
 * and length are chosen by unit system and are also handed out to other code.
 */
#include "app/main_screen.h"

#include <string>

#include "calc/lap_time_text.h"
#include "numbers/mask.h"
#include "screen/masked_line.h"

namespace veltrano {

namespace {

// Ten lines, one a row from row 13, so the last lands on row 22.
const char* const kMenu[] = {
    "  PRESS KEY TO SELECT",
    "  (1)  ENTER LAP TIME                      (A) ABOUT",
    "  (2)  ENTER AVERAGE SPEED                 (C) CONTACT",
    "  (3)  ENTER TRACK LENGTH                  (H) HELP",
    "  (4)                                      (R) REGISTER",
    "  (5)  ENTER LAPTIME INCREMENT",
    "  (6)  CALCULATE MISSING VALUE",
    "  (7)  GENERATE TIME vs SPEED TABLE",
    "  (8)  ",
    "  (9)                                     (ESC) QUIT",
};

void put_masked(Screen& screen, const Mask& mask, float value) {
  MaskedLine(screen, mask).put(value, true);
}

}  // namespace

void draw_header(Screen& screen) {
  screen.write_line("                           HALVORN DRELLIX");
  screen.write_line("                  VELTRANO  v1.0");
  screen.write_line("");
}

void draw_menu(Screen& screen) {
  screen.set_cursor(kMenuFirstRow, 1);
  for (const char* line : kMenu) screen.write_line(line);
}

// Both sets are built once, on the first call, and live as long as the program, so callers may
// keep the pointer. The words after the number field are also read back as the unit in CSV
// headers, so a change here shows up there too.
const PanelMasks* panel_masks(int16_t unit_system) {
  static const PanelMasks kEnglishMasks = {Mask::fixed("  AVERAGE SPEED = ###.## mph"),
                                           Mask::fixed("   TRACK LENGTH = #.### miles")};
  static const PanelMasks kMetricMasks = {Mask::fixed("  AVERAGE SPEED = ###.## kph"),
                                          Mask::fixed("   TRACK LENGTH = #.### kilometers")};
  if (unit_system == kEnglish) return &kEnglishMasks;
  if (unit_system == kMetric) return &kMetricMasks;
  return nullptr;
}

void draw_value_panel(Screen& screen, const CalculatorState& state) {
  static const Mask kIncrement = Mask::fixed("   LAP TIME INC = #.## seconds");

  const std::string lap_time = lap_time_text(state.lap_time, 1.0f);
  screen.clear();
  draw_header(screen);
  // The header fills rows 1 to 3 and this blank line row 4, which puts the lap time on
  // kPanelFirstRow; one more line above would shift the panel off its constants.
  screen.write_line("");
  screen.write("       LAP TIME = ");
  screen.write_line(lap_time);
  // With no unit system chosen, both rows are left out and the increment moves up from row 8 to
  // row 6.
  if (const PanelMasks* masks = panel_masks(state.unit_system)) {
    put_masked(screen, masks->speed, state.average_speed);
    put_masked(screen, masks->length, state.track_length);
  }
  put_masked(screen, kIncrement, state.lap_time_increment);
}

void draw_main_screen(Screen& screen, const CalculatorState& state) {
  draw_value_panel(screen, state);  // it clears and draws the header first
  draw_menu(screen);
}

}  // namespace veltrano
