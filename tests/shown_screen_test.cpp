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

// Of each row written since the last update, the columns written: only those
// are compared and taken, so they must hold every cell that was written.
TEST(ShownScreen, TheColumnsWrittenAreMarkedAndOnlyThoseNeedTaking) {
  Screen now;
  ShownScreen shown;
  now.write("row one");
  shown.take(now);
  now.set_cursor(3, 10);
  now.put('a');
  now.set_cursor(3, 30);
  now.put("bcd");
  now.set_cursor(3, 20);
  now.put('e');
  now.set_cursor(7, 79);
  now.put("fgh");  // on past the row's end: 79 and 80, then row 8 from 1
  EXPECT_EQ(now.written_rows(), (1u << 2) | (1u << 6) | (1u << 7));
  EXPECT_EQ(now.first_written(3), 10);
  EXPECT_EQ(now.last_written(3), 32);
  EXPECT_EQ(now.first_written(7), 79);
  EXPECT_EQ(now.last_written(7), 80);
  EXPECT_EQ(now.first_written(8), 1);
  EXPECT_EQ(now.last_written(8), 1);
  EXPECT_TRUE(shown.differs_from(now));
  shown.take(now);
  EXPECT_TRUE(now == shown.screen());
  // Blanks in one row, then across rows, then a scroll: whole rows from there.
  now.set_cursor(24, 1);
  now.write("x");
  shown.take(now);
  now.set_cursor(24, 5);
  now.end_line();  // scrolls rows 1 to 24
  EXPECT_EQ(now.written_rows(), (1u << 24) - 1);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(now.first_written(row), 1) << row;
    EXPECT_EQ(now.last_written(row), 80) << row;
  }
  shown.take(now);
  EXPECT_TRUE(now == shown.screen());
  now.clear();
  EXPECT_EQ(now.written_rows(), (1u << 25) - 1);
  shown.take(now);
  EXPECT_TRUE(now == shown.screen());
}

}  // namespace
}  // namespace veltrano
