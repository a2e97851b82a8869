// The whole calculator on an in-memory console: what the golden screens, being
// text only, cannot see (colours, cursor, bells) and exact stored values.
#include "app/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/program_exit.h"
#include "support/key_script.h"
#include "support/test_console.h"

namespace veltrano {
namespace {

using testing::key_script;
using testing::ScriptedKeys;
using testing::ScriptEnded;

// Every screen the display was asked to show.
class RecordingDisplay : public Display {
 public:
  void show(const Screen& now, const Screen*) override { shown.push_back(now); }
  void ring_bell() override {}
  std::vector<Screen> shown;
};

struct CalculatorRun {
  std::vector<Screen> shown;
  int bells;
  CalculatorState state;
};

// The keys all typed ahead (or each alone, as typed slowly), run until ESC or
// until they run out.
CalculatorRun run_keys(const std::vector<Key>& keys, bool slowly = false) {
  ScriptedKeys script;
  if (slowly)
    for (const Key key : keys) script.type(std::vector<Key>{key});
  else
    script.type(keys);
  RecordingDisplay display;
  Console console(script, display, [](std::chrono::milliseconds) {});
  Calculator calculator(console);
  try {
    calculator.run();
  } catch (const ScriptEnded&) {
  } catch (const ProgramExit&) {
  }
  console.present();
  return {display.shown, console.bells_rung(), calculator.state()};
}

bool shows(const Screen& screen, const std::string& text) {
  for (int row = 1; row <= Screen::kRows; ++row)
    if (screen.row_text(row).find(text) != std::string::npos) return true;
  return false;
}

TEST(Calculator, EveryScreenIsBrightWhiteOnBlack) {
  // The unit question twice, a refusal, every page, both notices, the table.
  const CalculatorRun run = run_keys(
      key_script({"x\ri\r1abc\r145\r260\r3.75\r6 a c r h 7 33e38\r21e-30\r6 ", kKeyF1, "\x1b"}),
      true);
  for (const char* text : {"ENTER 'm' FOR METRIC", "Redo from start", "ZERO THE VALUE",
                           "Email addresses:", "See you at the track", "Thanks for your support",
                           "Items are selected", "AVERAGE LAP SPEED", "RESULT OUT OF RANGE"}) {
    bool seen = false;
    for (const Screen& screen : run.shown) seen = seen || shows(screen, text);
    EXPECT_TRUE(seen) << text;
  }
  int wrong = 0;
  for (const Screen& screen : run.shown)
    for (int row = 1; row <= Screen::kRows; ++row)
      for (int column = 1; column <= Screen::kColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        wrong += cell.foreground != 15 || cell.background != 0;
      }
  EXPECT_EQ(wrong, 0) << "cells not bright white on black";
}

TEST(Calculator, TheCursorIsHiddenOutsideAnswers) {
  const CalculatorRun run = run_keys(key_script({"i\r145\rh 7 1"}), true);
  int at_menu = 0;
  for (const Screen& screen : run.shown) {
    const bool answering = shows(screen, "? ") && screen.row() >= 10 && screen.row() < 13;
    if (shows(screen, "PRESS KEY TO SELECT") && !answering) {
      ++at_menu;
      EXPECT_FALSE(screen.cursor_visible());
    }
    if (shows(screen, "Press any key to continue")) {
      EXPECT_FALSE(screen.cursor_visible());
    }
  }
  EXPECT_GE(at_menu, 2);
  ASSERT_FALSE(run.shown.empty());
  EXPECT_TRUE(run.shown.back().cursor_visible());  // the last: waiting in an answer
}

TEST(Calculator, BellsOfNoticesAndRefusals) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int bells;
  };
  const std::string too_long(256, '1');
  const Case cases[] = {
      {"all three given", key_script({"i\r145\r260\r3.75\r6 "}), 1},
      {"result out of range", key_script({"i\r33e38\r21e-30\r6 "}), 1},
      {"too few given", key_script({"i\r145\r6"}), 0},
      {"table refused", key_script({"i\r145\r7"}), 0},
      {"answer refused", key_script({"i\r1abc\r"}), 0},
      {"Overflow", key_script({"i\r11e39\r"}), 0},
      {"Type mismatch", key_script({"i\r11.5%\r"}), 0},
      {"unit question refused", key_script({"x\r"}), 0},
      {"answer past 255 characters", key_script({"i\r1", too_long.c_str()}), 1},
      {"a key that edits nothing", key_script({"i\r1", kKeyUp}), 1},
      {"an Alt chord in an answer", key_script({"i\r1", kKeyAlt}), 1},
      {"an Alt chord at the menu", key_script({"i\r", kKeyAlt}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_keys(c.keys).bells, c.bells) << c.name;
    EXPECT_EQ(run_keys(c.keys, true).bells, c.bells) << c.name << ", typed slowly";
  }
}

// Keys typed ahead paint no screen between them, only the one after the last,
// the same as typed one at a time; a key typed alone is painted.
TEST(Calculator, KeysTypedAheadShowOnlyTheLastScreen) {
  const std::vector<std::vector<Key>> scripts = {
      key_script({"i\r145\r260\r3.75\r6 "}),
      key_script({"i\r145\r"}),  // the last key behind typed ones
      key_script({"i\r1", kKeyUp, "\r2\rh 33e38\r21e-30\r6 "}),
      key_script({"i\r1", kKeyLeft, kKeyLeft, "9", kKeyHome, kKeyDel, "\r7 a "}),
  };
  for (const std::vector<Key>& keys : scripts) {
    const CalculatorRun ahead = run_keys(keys);
    const CalculatorRun slowly = run_keys(keys, true);
    ASSERT_EQ(ahead.shown.size(), 2u) << "the first screen, then the last";
    EXPECT_EQ(ahead.shown.back(), slowly.shown.back());
    EXPECT_EQ(ahead.bells, slowly.bells);
    EXPECT_GE(slowly.shown.size(), keys.size() / 2) << "typed slowly, keys are painted";
  }
}

TEST(Calculator, TypedGlyphsAreNoMenuKeys) {
  // ← has ESC's code and ♥ Ctrl-C's: neither quits; the lap time typed after them counts.
  const CalculatorRun run = run_keys(key_script({"i\r", typed_glyph(27), typed_glyph(3), "145\r"}));
  EXPECT_EQ(run.state.lap_time, 45.0f);
}

// 2.42 / 18 x 3600 is, exactly, the midpoint between the singles 484 and
// 484.000031. With a 64-bit intermediate the rounded quotient carries the
// product just past it, so it is stored as 484.000031; with 53 bits the product
// is the midpoint itself and rounds to even, 484. No screen shows the difference.
TEST(Calculator, ALapTimeOnASingleMidpointNeedsTheWideIntermediate) {
  const CalculatorRun run = run_keys(key_script({"i\r218\r32.42\r6"}));
  EXPECT_EQ(run.state.lap_time, 484.000031f);
  EXPECT_NE(run.state.lap_time, 484.0f);
}

}  // namespace
}  // namespace veltrano
