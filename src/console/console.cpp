#include "console/console.h"

#include <utility>

namespace veltrano {

Console::Console(KeySource& keys, Display& display, Sleeper sleep)
    : keys_(keys), display_(display), sleep_(std::move(sleep)) {}

void Console::present() {
  // Nothing to show: no need to look for keys either.
  const bool differs = shown_.differs_from(screen_);
  if ((differs || pending_bells_ > 0) && !keys_.key_waiting()) present(differs);
}

void Console::present_now() { present(shown_.differs_from(screen_)); }

// Looking for keys changes neither screen: `differs` still holds.
void Console::present(bool differs) {
  if (differs) {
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
