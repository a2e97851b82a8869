/*
 * Updates the record first, then clears the marks that guided the copy.
 */
#include "screen/shown_screen.h"

namespace veltrano {

void ShownScreen::take(Screen& now) {
  if (known_)
    shown_.take_from(now, now.written_rows());
  else
    shown_ = now;
  known_ = true;
  now.written_rows_ = 0;
}

}  // namespace veltrano
