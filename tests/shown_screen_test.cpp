#include "screen/shown_screen.h"

#include <gtest/gtest.h>

#include <functional>

namespace veltrano {
namespace {

TEST(ShownScreen, NothingIsKnownBeforeTheFirstUpdate) {
  ShownScreen shown;
  Screen now;
  EXPECT_FALSE(shown.known());
  EXPECT_TRUE(shown.differs_from(now));  // even a screen equal to a new one
  shown.take(now);
  EXPECT_TRUE(shown.known());
  EXPECT_FALSE(shown.differs_from(now));
  EXPECT_EQ(now.written_rows(), 0u);  // taken: nothing written since
}

// Each change alone, made after an update, is seen; once taken it is shown.
TEST(ShownScreen, EveryKindOfChangeIsSeenAndThenTaken) {
  const std::function<void(Screen&)> changes[] = {
      [](Screen& s) { s.write("x"); },
      [](Screen& s) { s.set_cursor(5, 9); },  // cursor alone, no cell
      [](Screen& s) { s.set_cursor_visible(true); },
      [](Screen& s) { s.set_cursor_shape(CursorShape::kBlock); },
      [](Screen& s) { s.set_colors(15, 1); },            // the next text's colours
      [](Screen& s) { s.set_function_key_line(true); },  // row 25
      [](Screen& s) {
        s.set_cursor(24, 1);
        s.end_line();
      },  // a scroll
      [](Screen& s) {
        s.set_cursor(1, 80);
        s.put('a');
      },  // column 81, the row full
  };
  for (const auto& change : changes) {
    ShownScreen shown;
    Screen now;
    now.write("text on row 1");
    shown.take(now);
    change(now);
    EXPECT_TRUE(shown.differs_from(now));
    shown.take(now);
    EXPECT_FALSE(shown.differs_from(now));
    EXPECT_TRUE(now == shown.screen());
  }
}

TEST(ShownScreen, ARowWrittenTheSameAsShownIsNoChange) {
  ShownScreen shown;
  Screen now;
  now.write("same");
  shown.take(now);
  now.set_cursor(1, 1);
  now.write("same");
  EXPECT_NE(now.written_rows(), 0u);
  EXPECT_FALSE(shown.differs_from(now));
}

}  // namespace
}  // namespace veltrano
