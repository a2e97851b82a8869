// The screen, the keyboard and the bell as one text console. The screen is
// shown on the display whenever the program is about to wait for the user.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "keys/key.h"
#include "keys/key_source.h"
#include "screen/display.h"
#include "screen/screen.h"
#include "screen/shown_screen.h"

namespace veltrano {

using Sleeper = std::function<void(std::chrono::milliseconds)>;

class Console {
 public:
  Console(KeySource& keys, Display& display, Sleeper sleep);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // A burst of refused keys rings this many at most: heard as one sound
  // anyway, and neither memory nor the bytes to a terminal grow with a flood.
  static constexpr int kMostWaitingBells = 16;

  // Queued and delivered with the next display update.
  void bell() { pending_bells_ = std::min(pending_bells_ + 1, kMostWaitingBells); }
  // Shows the screen if it changed since it was last shown, and rings any bells;
  // while a key is waiting nothing is shown: the screen after the last key of
  // a burst is the one the user sees, and it is shown at once.
  void present();
  // The same whatever is waiting: a screen that must be seen before anything
  // else happens (the break's notice, the last screen).
  void present_now();
  // Shows what was last shown again, in full (the display lost it).
  void redraw();
  // What the display shows: the one record of it.
  const Screen& shown() const { return shown_.screen(); }

  Key wait_key();  // shows the screen first, unless a key is waiting
  std::optional<Key> poll_key() { return keys_.poll_key(); }
  bool key_waiting() { return keys_.key_waiting(); }
  void discard_waiting_keys() { keys_.discard_waiting_keys(); }
  void pause(std::chrono::milliseconds duration) { sleep_(duration); }

  // For tests and measurements.
  int display_updates() const { return display_updates_; }
  int bells_rung() const { return bells_rung_; }

 private:
  // present_now(), told whether the screen differs from what is shown.
  void present(bool differs);
  KeySource& keys_;
  Display& display_;
  Sleeper sleep_;
  Screen screen_;
  ShownScreen shown_;  // what the display holds: updates send only what changed
  int pending_bells_ = 0;
  int display_updates_ = 0;
  int bells_rung_ = 0;
};

}  // namespace veltrano
