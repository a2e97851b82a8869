// Something that shows the in-memory screen: a terminal, a page, or nothing.
#pragma once

#include "screen/screen.h"

namespace veltrano {

class Display {
 public:
  virtual ~Display() = default;
  // Shows `now`. `before` is what the display shows already (the console's
  // one record of it, which `now` was when its written rows were last
  // cleared), or null when nothing is known to be shown.
  virtual void show(const Screen& now, const Screen* before) = 0;
  virtual void ring_bell() = 0;
};

}  // namespace veltrano
