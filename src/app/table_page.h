// Menu key 7: the time-versus-speed table page.
#pragma once

#include "app/next.h"
#include "calc/calculator_state.h"
#include "console/console.h"

namespace veltrano {

// What a table field shows in place of a value with no number: the speed of a
// time of 0, or any time or speed beyond the single range.
constexpr const char* kNoValueMarker = "----";

// Refused (fewer than two values given): back to the main loop at once.
// Shown: waits for a key, then the restart point.
Next show_table(Console& console, const CalculatorState& state);

}  // namespace veltrano
