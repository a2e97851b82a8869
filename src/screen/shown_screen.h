// The one record of what a display shows, kept beside the screen being drawn:
// an update compares and copies only the rows written since the last one.
// The diff's first half, which rows; term/screen_painter has the second, which cells.
#pragma once

#include "screen/screen.h"

namespace veltrano {

class ShownScreen {
 public:
  // Nothing is known to be shown before the first update.
  bool known() const { return known_; }
  const Screen& screen() const { return shown_; }

  // Whether `now` differs from what is shown; always, while nothing is known.
  bool differs_from(const Screen& now) const {
    return !known_ || !now.same_in(shown_, now.written_rows());
  }
  // Records `now` as shown: its written rows are compared from here on.
  void take(Screen& now) {
    if (known_)
      shown_.take_from(now, now.written_rows());
    else
      shown_ = now;
    known_ = true;
    now.written_rows_ = 0;
  }

 private:
  Screen shown_;
  bool known_ = false;
};

}  // namespace veltrano
