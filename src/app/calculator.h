// Start-up and the main loop: the unit question, then keys dispatched to the
// handlers until ESC.
#pragma once

#include "app/next.h"
#include "calc/calculator_state.h"
#include "console/console.h"
#include "keys/key.h"

namespace veltrano {

class Calculator {
 public:
  explicit Calculator(Console& console) : console_(console) {}

  // Runs until ESC at the menu (returns 0). A break or the end of the keys
  // leaves as ProgramExit.
  int run();

  const CalculatorState& state() const { return state_; }

 private:
  void ask_unit_system();
  Next dispatch(Key key);

  Console& console_;
  CalculatorState state_;
};

}  // namespace veltrano
