// Menu keys 1, 2, 3 and 5: typing a new value on row 10.
#pragma once

#include "app/next.h"
#include "calc/calculator_state.h"
#include "console/console.h"

namespace veltrano {

enum class Entry { kLapTime, kAverageSpeed, kTrackLength, kLapTimeIncrement };

// Stores the accepted number as typed: no range check, an empty answer is 0.
Next enter_value(Console& console, CalculatorState& state, Entry entry);

}  // namespace veltrano
