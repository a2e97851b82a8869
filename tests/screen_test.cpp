#include "screen/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text.h"

namespace veltrano {
namespace {

std::string trimmed_row(const Screen& screen, int row) {
  return testing::without_trailing_blanks(screen.row_text(row));
}

TEST(Screen, StartsLightGreyOnBlackAndClearsInTheCurrentColours) {
  Screen screen;
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 7, 0}));
  screen.set_colors(15, 0);
  // Dirties the first cell and moves the cursor, so the checks below prove that clear resets both.
  screen.write("x");
  screen.clear();
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 15, 0}));
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 15, 0}));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, FullRowThenLineEndMovesOneRow) {
  Screen screen;
  screen.write(std::string(80, ' '));
  EXPECT_EQ(screen.column(), 81);  // pending: the line has not moved on yet
  EXPECT_EQ(screen.row(), 1);
  screen.end_line();
  screen.write("next");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(trimmed_row(screen, 2), "next");
}

TEST(Screen, EmptyTextInTheEndingFormMovesOneRow) {
  Screen screen;
  screen.write_line("");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, TextThatDoesNotFitStartsOnTheNextRow) {
  Screen screen;
  screen.set_cursor(3, 75);
  screen.write("abcdef");  // exactly fills columns 75..80
  EXPECT_EQ(screen.row_text(3).substr(74), "abcdef");
  screen.set_cursor(4, 76);
  screen.write("abcdef");  // one too many: moved whole
  EXPECT_EQ(trimmed_row(screen, 4), "");
  EXPECT_EQ(trimmed_row(screen, 5), "abcdef");
  // A text longer than a row, from column 1, is split at the row's end.
  screen.set_cursor(10, 1);
  screen.write(std::string(85, 'x'));
  // Row 10 takes 80 of the 85 characters; the other 5 land here and leave the cursor at column 6.
  EXPECT_EQ(trimmed_row(screen, 11), "xxxxx");
  EXPECT_EQ(screen.column(), 6);
}

// Past row 24 the wrap scrolls, so the split text ends on row 24.
TEST(Screen, PutSplitsInsteadOfMovingAndScrollsPastRow24) {
  struct Case {
    int row;         // where the text starts, at column 78
    int first_part;  // the row that then holds "abc"
  };
  for (const Case c : {Case{1, 1}, Case{24, 23}}) {
    Screen screen;
    screen.set_cursor(c.row, 78);
    screen.put(std::string_view("abcde"));
    EXPECT_EQ(screen.row_text(c.first_part).substr(77), "abc") << "from row " << c.row;
    EXPECT_EQ(trimmed_row(screen, c.first_part + 1), "de") << "from row " << c.row;
  }
}

TEST(Screen, LineEndFromRow24Or25ScrollsRows1To24Only) {
  for (const int from_row : {24, 25}) {
    Screen screen;
    screen.set_cursor(1, 1);
    screen.write("first");
    screen.set_cursor(2, 1);
    screen.write("second");
    screen.set_cursor(25, 1);
    screen.write("bottom");
    screen.set_cursor(from_row, 1);
    screen.write("last");
    screen.end_line();
    EXPECT_EQ(trimmed_row(screen, 1), "second");
    EXPECT_EQ(trimmed_row(screen, 24), "");
    // From row 24 the scroll carries "last" up to 23; from row 25 only the blank row 24 moves up.
    EXPECT_EQ(trimmed_row(screen, 23), from_row == 24 ? "last" : "");
    // "last" covers the first four letters of "bottom", leaving "om".
    EXPECT_EQ(trimmed_row(screen, 25), from_row == 24 ? "bottom" : "lastom");  // never scrolls
    EXPECT_EQ(screen.row(), 24);
    EXPECT_EQ(screen.column(), 1);
    EXPECT_EQ(screen.scrolls(), 1u);
  }
}

TEST(Screen, FunctionKeyLineIsDrawnByClearAndBySwitching) {
  Screen screen;
  screen.set_function_key_line(true);
  const std::string keys =
      "1       2       3       4       5       6       7       8       9       10      ";
  // Ten labels of 8 columns fill all 80, so the trailing blanks count here.
  EXPECT_EQ(screen.row_text(25), keys);
  screen.set_cursor(25, 1);
  screen.write("over");
  screen.clear();
  EXPECT_EQ(screen.row_text(25), keys);
  screen.set_cursor(7, 9);
  screen.set_function_key_line(false);
  EXPECT_EQ(screen.row_text(25), std::string(80, ' '));
  EXPECT_EQ(screen.row(), 7);  // the cursor does not move
  EXPECT_EQ(screen.column(), 9);
}

TEST(Screen, CopiesCompareByContent) {
  Screen a;
  Screen b = a;
  EXPECT_EQ(a, b);
  // Also shows that the copy has its own cells: with shared ones, a would change too and still
  // compare equal.
  b.write("x");
  EXPECT_FALSE(a == b);
  Screen c;
  c.set_cursor(24, 1);
  c.end_line();  // scrolls a blank screen: same content, different bookkeeping
  Screen d;
  // Matches where end_line left c, so the cursors agree and only the scroll differs.
  d.set_cursor(24, 1);
  EXPECT_EQ(c, d);
}

}  // namespace
}  // namespace veltrano
