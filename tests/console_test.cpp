#include "console/console.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/test_console.h"

namespace veltrano {
namespace {

// What each update was asked to show over what.
class RecordingDisplay : public Display {
 public:
  void show(const Screen& now, const Screen* before) override {
    updates.push_back({now, before != nullptr ? std::optional<Screen>(*before) : std::nullopt});
  }
  void ring_bell() override { ++bells; }
  struct Update {
    Screen now;
    std::optional<Screen> before;
  };
  std::vector<Update> updates;
  int bells = 0;
};

// Updates compare and copy only the rows written since the last one: after
// every kind of change the record of what is shown is the screen, and an
// update is made exactly when something changed.
TEST(Console, WhatIsShownIsTheScreenAfterEveryKindOfChange) {
  testing::ScriptedKeys keys;
  RecordingDisplay display;
  Console console(keys, display, [](std::chrono::milliseconds) {});
  Screen& screen = console.screen();
  console.present();
  std::mt19937 random(11);
  for (int step = 0; step < 3000; ++step) {
    const Screen before = console.shown();
    switch (random() % 10) {
      case 0:
        screen.clear();
        break;
      case 1:
        screen.set_colors(random() % 2 ? 15 : 7, random() % 4 == 0 ? 1 : 0);
        break;
      case 2:
        screen.end_line();  // from rows 24 and 25 everything above scrolls
        break;
      case 3:
        screen.set_function_key_line(random() % 2 == 0);
        break;
      case 4:
        screen.set_cursor_visible(random() % 2 == 0);
        break;
      case 5:
        screen.set_cursor_shape(random() % 2 ? CursorShape::kBlock : CursorShape::kUnderline);
        break;
      case 6:
        screen.put(static_cast<uint8_t>('a' + random() % 26));
        break;
      case 7:
        screen.write_line(std::string(random() % 100, static_cast<char>('a' + random() % 26)));
        break;
      default:
        screen.set_cursor(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80));
        screen.put(std::string(random() % 120, static_cast<char>('a' + random() % 26)));
    }
    const size_t updates = display.updates.size();
    console.present();
    ASSERT_EQ(console.shown(), screen) << "step " << step;
    ASSERT_EQ(display.updates.size(), updates + (before == screen ? 0 : 1)) << "step " << step;
    if (display.updates.size() > updates) {
      ASSERT_TRUE(display.updates.back().before.has_value());
      ASSERT_EQ(*display.updates.back().before, before) << "step " << step;
    }
  }
}

// While a key waits nothing is shown and bells wait with the screen; once none
// waits, the last screen and every bell come at once.
TEST(Console, NothingIsShownWhileAKeyWaits) {
  testing::ScriptedKeys keys;
  RecordingDisplay display;
  Console console(keys, display, [](std::chrono::milliseconds) {});
  console.present();
  keys.type("ab");
  EXPECT_EQ(console.wait_key(), 'a');
  console.screen().put('a');
  console.bell();
  console.present();
  EXPECT_EQ(display.updates.size(), 1u) << "b waits";
  EXPECT_EQ(display.bells, 0);
  EXPECT_EQ(console.wait_key(), 'b');
  console.screen().put('b');
  console.bell();
  console.present();
  ASSERT_EQ(display.updates.size(), 2u);
  EXPECT_EQ(display.updates.back().now.row_text(1).substr(0, 2), "ab");
  EXPECT_EQ(display.bells, 2) << "one for each bell";
  keys.type("c");
  EXPECT_EQ(console.wait_key(), 'c');
  console.screen().put('c');
  keys.type("d");  // arrives later: the next wait
  console.present_now();
  EXPECT_EQ(display.updates.size(), 3u) << "shown whatever waits";
}

// A flood of refused keys between two updates: the bells waiting for the
// screen stay bounded, whatever the flood's length.
TEST(Console, BellsWaitingForOneUpdateAreBounded) {
  testing::ScriptedKeys keys;
  RecordingDisplay display;
  Console console(keys, display, [](std::chrono::milliseconds) {});
  keys.type("xy");
  EXPECT_EQ(console.wait_key(), 'x');  // y waits: nothing is shown while the bells come
  for (int i = 0; i < 100000; ++i) console.bell();
  console.present();
  EXPECT_EQ(display.bells, 0);
  console.present_now();
  EXPECT_EQ(display.bells, Console::kMostWaitingBells);
  console.bell();
  console.present_now();
  EXPECT_EQ(display.bells, Console::kMostWaitingBells + 1) << "counted afresh after an update";
}

}  // namespace
}  // namespace veltrano
