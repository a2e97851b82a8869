#include "term/terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace veltrano {
namespace {

// The entry of `term`, read with no terminal and no size in the environment,
// so that its own lines and columns are kept.
bool read_entry(const char* term) {
  ::setenv("TERM", term, 1);
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  const int no_terminal = ::open("/dev/null", O_WRONLY);
  const bool read = read_terminfo_entry(no_terminal);
  ::close(no_terminal);
  return read;
}

// What the program uses of the entry outlives the library: it is read once,
// and the library closed before the first screen.
TEST(Terminfo, TheEntryReadStaysAfterTheLibraryIsClosed) {
  ASSERT_EQ(load_terminfo(), "");
  ASSERT_TRUE(read_entry("xterm-256color"));
  close_terminfo();
  EXPECT_EQ(terminfo_string("cup"), "\x1b[%i%p1%d;%p2%dH");  // the first of the list
  EXPECT_EQ(terminfo_string("hpa"), "\x1b[%i%p1%dG");
  EXPECT_EQ(terminfo_string("kf11"), "\x1b[23~");
  EXPECT_EQ(terminfo_string("kf12"), "\x1b[24~");  // the last
  EXPECT_EQ(terminfo_string("smcup"), "\x1b[?1049h\x1b[22;0;0t");
  EXPECT_EQ(terminfo_number("colors"), 256);
  EXPECT_EQ(terminfo_number("lines"), 24);
  EXPECT_EQ(terminfo_number("cols"), 80);
  EXPECT_TRUE(terminfo_flag("am"));
  EXPECT_TRUE(terminfo_flag("xenl"));
  EXPECT_TRUE(terminfo_flag("bce"));
}

TEST(Terminfo, AnEntryWithoutAStringGivesItEmpty) {
  ASSERT_EQ(load_terminfo(), "");
  ASSERT_TRUE(read_entry("dumb"));
  EXPECT_EQ(terminfo_string("cup"), "");
  EXPECT_EQ(terminfo_string("cr"), "\r");
  EXPECT_EQ(terminfo_number("colors"), -1);
  EXPECT_FALSE(terminfo_flag("xenl"));
}

TEST(Terminfo, StringsAreFilledInForEachParameterOnlyWhileTheLibraryIsLoaded) {
  ASSERT_EQ(load_terminfo(), "");
  const FilledIn cup("\x1b[%i%p1%d;%p2%dH", 25, 80);
  const FilledIn padded("\x1b[%p1%dC$<5>", 3);
  const FilledIn none("", 10);
  close_terminfo();
  EXPECT_EQ(cup(0, 0), "\x1b[1;1H");
  EXPECT_EQ(cup(4, 9), "\x1b[5;10H");  // rows and columns not swapped
  EXPECT_EQ(cup(24, 79), "\x1b[25;80H");
  EXPECT_TRUE(cup.made(24, 79));
  EXPECT_FALSE(cup.made(25, 0));
  EXPECT_FALSE(cup.made(0, 80));
  EXPECT_FALSE(cup.made(-1, 0));
  EXPECT_EQ(cup(25, 0), "");
  EXPECT_EQ(padded(2), "\x1b[2C") << "padding is for slow lines: left out";
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.made(0));
  EXPECT_THROW(FilledIn("\x1b[%p1%dG", 80), std::logic_error) << "the library is closed";
  EXPECT_NO_THROW(FilledIn("", 80)) << "nothing to fill in needs no library";
}

}  // namespace
}  // namespace veltrano
