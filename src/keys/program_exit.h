// Ending the program travels up to main as this one exception, so whatever owns
// the terminal gives it back on the way.
#pragma once

namespace veltrano {

struct ProgramExit {
  int status;
  // Whether it ended while an answer was being typed: where keys ran out there,
  // a script most likely ended its answers with a line feed instead of Enter.
  bool inside_answer = false;
};

}  // namespace veltrano
