// Menu key 6: the missing value, with its notices on rows 10 and 11.
#pragma once

#include "app/next.h"
#include "calc/calculator_state.h"
#include "console/console.h"

namespace veltrano {

Next calculate(Console& console, CalculatorState& state);

}  // namespace veltrano
