// The values on the page's screen, for the page's log reader.
#pragma once

#include "calc/calculator_state.h"

namespace veltrano {

// The running calculator's values; between runs (after the end, before Start
// again) all 0 and the unit system not chosen.
CalculatorState page_values();

}  // namespace veltrano
