#include "console/console.h"

#include <utility>

namespace veltrano {

Console::Console(KeySource& keys, Display& display, Sleeper sleep)
    : keys_(keys), display_(display), sleep_(std::move(sleep)) {}

void Console::present() {
  // Nothing to show: no need to look for keys either.
  if ((shown_.differs_from(screen_) || pending_bells_ > 0) && !keys_.key_waiting()) present_now();
}

void Console::present_now() {
  if (shown_.differs_from(screen_)) {
    display_.show(screen_, shown_.known() ? &shown_.screen() : nullptr);
    ++display_updates_;
  }
  shown_.take(screen_);
  for (; pending_bells_ > 0; --pending_bells_) {
    display_.ring_bell();
    ++bells_rung_;
  }
}

void Console::redraw() {
  if (shown_.known()) display_.show(shown_.screen(), nullptr);
}

Key Console::wait_key() {
  present();
  return keys_.wait_key();
}

}  // namespace veltrano
