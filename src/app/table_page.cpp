/*
 * Draws the nine-column lap table below the value panel and tells the main loop where to go next.
 * show_table lets the page through only when two values are given; draw_table_page then works the
 * table out from the state and prints it in the chosen unit's wording. Both number rows and the
 * two public field functions share one mask, so they agree on the fields.
 */
#include "app/table_page.h"

#include <array>
#include <cmath>
#include <string>

#include "app/main_screen.h"
#include "app/pages.h"
#include "calc/lap_table.h"
#include "calc/missing_value.h"
#include "numbers/mask.h"
#include "screen/masked_line.h"

namespace veltrano {

namespace {

// Built on first use and kept for the whole run, so a reference into it can outlive the call that
// fetched it.
const Mask& nine_fields() {
  static const Mask kNineFields =
      Mask::fixed("  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##");
  return kNineFields;
}

void put_row(Screen& screen, const std::array<float, LapTable::kColumns>& values) {
  MaskedLine line(screen, nine_fields());
  for (size_t i = 0; i < values.size(); ++i) {
    // A field text is never narrower than its field, so it is put as it is.
    line.put_marker(table_field_text(values[i], static_cast<int>(i)), i + 1 == values.size());
  }
}

// The two lines that name the unit, for one unit system.
struct UnitLines {
  const char* heading;
  const char* speed_label;
};

constexpr UnitLines kEnglishLines = {
    "      Speed displayed is mph  Times are in seconds                   ",
    "                     AVERAGE LAP SPEED. mph                                   "};
constexpr UnitLines kMetricLines = {
    "      Speed displayed is kph  Times are in seconds                   ",
    "                     AVERAGE LAP SPEED. kph                                   "};

void put_table(Screen& screen, const LapTable& table, const UnitLines& unit) {
  screen.write_line("");
  screen.write_line(unit.heading);
  screen.write_line(std::string(80, ' '));  // a full row: the line end moves one row
  screen.write_line(
      "                     LAP TIME, seconds                                        ");
  put_row(screen, table.times);
  put_row(screen, table.speeds);
  screen.write_line(unit.speed_label);
}

}  // namespace

const MaskField& table_field(int column) {
  return nine_fields().fields()[static_cast<size_t>(column)];
}

std::string table_field_text(float value, int column) {
  // Tested before formatting, so neither the NaN that stands for the speed of a zero time nor an
  // overflowed infinity goes on to field_text.
  if (!std::isfinite(value)) return kNoValueMarker;
  return field_text(value, table_field(column));
}

void draw_table_page(Screen& screen, const CalculatorState& state) {
  screen.clear();
  draw_value_panel(screen, state);
  // Lap time 45, increment 0.5 and length 0.75 give times from 43.5 to 47.5; the fourth column
  // holds 45 and its speed, 60.
  const LapTable table = make_lap_table(state);
  if (state.unit_system == kEnglish) put_table(screen, table, kEnglishLines);
  if (state.unit_system == kMetric) put_table(screen, table, kMetricLines);
}

Next show_table(Console& console, const CalculatorState& state) {
  if (count_given(state) < 2.0f) return Next::kMainLoop;
  draw_table_page(console.screen(), state);
  // With no unit system chosen no table is printed, so the restart follows without a wait.
  if (state.unit_system == kEnglish || state.unit_system == kMetric) wait_for_any_key(console);
  return Next::kRestart;
}

}  // namespace veltrano
