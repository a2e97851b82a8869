// Something that shows the in-memory screen: a terminal, or nothing at all.
#pragma once

#include "console/screen.h"

namespace veltrano {

class Display {
 public:
  virtual ~Display() = default;
  virtual void show(const Screen& screen) = 0;
  virtual void ring_bell() = 0;
};

}  // namespace veltrano
