/*
 * Tries to work out the missing value and, for two of the four outcomes, rings the bell and holds
 * a two-line notice until a key comes.
 */
#include "app/calculation.h"

#include "app/main_screen.h"
#include "calc/missing_value.h"

namespace veltrano {

namespace {

void notice(Console& console, const char* text) {
  console.bell();
  Screen& screen = console.screen();
  screen.set_cursor(kQuestionRow, 1);
  screen.write_line(text);
  screen.write_line("  Press any key to continue.");
  console.wait_key();
}

}  // namespace

Next calculate(Console& console, CalculatorState& state) {
  switch (calculate_missing_value(state)) {
    case MissingValue::kAllGiven:
      notice(console, "  ZERO THE VALUE TO BE CALCULATED");
      break;
    case MissingValue::kOutOfRange:
      notice(console, "  RESULT OUT OF RANGE, NOTHING CHANGED");
      break;
    case MissingValue::kTooFewGiven:
    case MissingValue::kComputed:
      break;
  }
  // The main loop redraws the whole screen on this result, which removes a notice and shows a
  // computed value.
  return Next::kMainLoop;
}

}  // namespace veltrano
