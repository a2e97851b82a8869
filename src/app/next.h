// Where the main loop goes after a handler returns.
#pragma once

namespace veltrano {

enum class Next {
  kMainLoop,  // redraw the main screen, keeping every value
  kRestart,   // the restart point: lap time to 0, then the main screen afresh
};

}  // namespace veltrano
