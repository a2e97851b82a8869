// Shows the screen nowhere, but keeps the last one shown for the report at exit.
#pragma once

#include "console/display.h"

namespace veltrano {

class HeadlessDisplay : public Display {
 public:
  void show(const Screen& screen) override { last_shown_ = screen; }
  void ring_bell() override {}
  const Screen& last_shown() const { return last_shown_; }

 private:
  Screen last_shown_;
};

}  // namespace veltrano
