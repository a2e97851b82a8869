// Menu key 7: the time-versus-speed table page.
#pragma once

#include "app/next.h"
#include "calc/calculator_state.h"
#include "console/console.h"

namespace veltrano {

// What a speed field shows when its time is 0 or its speed is no finite single.
constexpr const char* kNoSpeedMarker = "----";

// Refused (fewer than two values given): back to the main loop at once.
// Shown: waits for a key, then the restart point.
Next show_table(Console& console, const CalculatorState& state);

}  // namespace veltrano
