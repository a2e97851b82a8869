/*
 * Checks what a MaskedLine leaves on the Screen, and where the cursor ends, as values are put one
 * by one into a mask's fields. The second argument of put marks the last value, which ends the
 * line and moves the cursor to the next row. Values beyond the last field start the mask again,
 * and text that passes column 80 carries on in the row below.
 */
#include "screen/masked_line.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"
#include "support/text.h"

namespace veltrano {
namespace {

// The row as written, trailing blanks removed.
std::string row_of(const Screen& screen, int row) {
  return testing::without_trailing_blanks(screen.row_text(row));
}

TEST(MaskedLine, WorkedLines) {
  struct Case {
    const char* mask;
    float value;
    const char* line;
  };
  const Case cases[] = {
      {"  AVERAGE SPEED = ###.## mph", 60.0f, "  AVERAGE SPEED =  60.00 mph"},
      {"   TRACK LENGTH = #.### miles", 0.75f, "   TRACK LENGTH = 0.750 miles"},
      {"   TRACK LENGTH = #.### miles", 12.5f, "   TRACK LENGTH = %12.500 miles"},
      {"   LAP TIME INC = #.## seconds", 0.1f, "   LAP TIME INC = 0.10 seconds"},
  };
  for (const Case& c : cases) {
    Screen screen;
    const Mask mask = Mask::fixed(c.mask);
    MaskedLine(screen, mask).put(c.value, true);
    EXPECT_EQ(row_of(screen, 1), c.line);
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.column(), 1);
  }
}

const char* const kNineFields =
    "  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##  ###.##";

TEST(MaskedLine, NineTableTimes) {
  Screen screen;
  const Mask mask = Mask::fixed(kNineFields);
  MaskedLine line(screen, mask);
  // Steps of 0.5 are exact in single precision, so rounding plays no part in the expected text.
  for (int i = 0; i < 9; ++i) line.put(43.5f + 0.5f * static_cast<float>(i), i == 8);
  EXPECT_EQ(screen.row_text(1).substr(0, 72),
            "   43.50   44.00   44.50   45.00   45.50   46.00   46.50   47.00   47.50");
  EXPECT_EQ(screen.row(), 2);
}

TEST(MaskedLine, EndedEarlyWritesLiteralsUpToTheNextField) {
  Screen screen;
  const Mask mask = Mask::fixed(kNineFields);
  MaskedLine line(screen, mask);
  line.put(1.0f, false);
  line.put(2.0f, true);
  // Two passes of two blanks and a six-character field make 16 columns; the blanks before the
  // third field make 18.
  EXPECT_EQ(screen.row_text(1).substr(0, 18), "    1.00    2.00  ");
  EXPECT_EQ(screen.row(), 2);
}

TEST(MaskedLine, ExtraValuesStartANewPassAndSplitAtTheRowEnd) {
  Screen screen;
  const Mask mask = Mask::fixed(kNineFields);
  MaskedLine line(screen, mask);
  for (int i = 1; i <= 11; ++i) line.put(static_cast<float>(i), i == 11);
  // Nine fields fill 72 columns; the tenth pass's "  " and first 6 characters fit,
  // the eleventh field is split onto row 2 rather than moved there whole.
  EXPECT_EQ(screen.row_text(1).substr(64), "    9.00   10.00");
  // The tenth value ends exactly at column 80, so both literal blanks and " 11.00" stand on row 2.
  EXPECT_EQ(row_of(screen, 2), "   11.00");
  EXPECT_EQ(screen.row(), 3);
}

TEST(MaskedLine, OverflowInTheMiddleOfARowSplits) {
  Screen screen;
  // Six columns are left from column 75 on. 12345 has four digits too many for "#.##", one short
  // of the exponent form, so "%12345.00" is written in full and breaks after "%123".
  screen.set_cursor(1, 75);
  const Mask mask = Mask::fixed("= #.## s");
  MaskedLine(screen, mask).put(12345.0f, true);
  EXPECT_EQ(screen.row_text(1).substr(74), "= %123");
  EXPECT_EQ(row_of(screen, 2), "45.00 s");
}

}  // namespace
}  // namespace veltrano
