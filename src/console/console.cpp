#include "console/console.h"

#include <utility>

namespace veltrano {

Console::Console(KeySource& keys, Display& display, Sleeper sleep)
    : keys_(keys), display_(display), sleep_(std::move(sleep)) {}

bool Console::changed() const {
  // Only the rows written since the last update can differ from what is shown.
  return !shown_once_ || !screen_.same_in(shown_, screen_.written_rows());
}

void Console::present() {
  // Nothing to show: no need to look for keys either.
  if ((changed() || pending_bells_ > 0) && !keys_.key_waiting()) present_now();
}

void Console::present_now() {
  const uint32_t rows = screen_.written_rows();
  if (changed()) {
    display_.show(screen_, shown_once_ ? &shown_ : nullptr);
    if (shown_once_)
      shown_.take_from(screen_, rows);
    else
      shown_ = screen_;
    shown_once_ = true;
    ++display_updates_;
  }
  screen_.clear_written_rows();
  for (; pending_bells_ > 0; --pending_bells_) {
    display_.ring_bell();
    ++bells_rung_;
  }
}

void Console::redraw() {
  if (shown_once_) display_.show(shown_, nullptr);
}

Key Console::wait_key() {
  present();
  return keys_.wait_key();
}

}  // namespace veltrano
