// The screen shown as the page's 25 rows of text, the cursor over them, the bell as a flash and
// a tone.
#pragma once

#include "screen/display.h"

namespace veltrano {

class PageDisplay : public Display {
 public:
  // Rewrites the rows that differ from `before` (all of them without it).
  void show(const Screen& now, const Screen* before) override;
  void ring_bell() override;
};

}  // namespace veltrano
