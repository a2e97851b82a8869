// Ending the program travels up to main as this one exception, so whatever owns
// the terminal gives it back on the way.
#pragma once

namespace veltrano {

struct ProgramExit {
  int status;
};

}  // namespace veltrano
