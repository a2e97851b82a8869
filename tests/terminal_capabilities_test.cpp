/*
 * Checks the tables behind the terminal capabilities against well-known terminfo entries. Each
 * test names an entry through TERM, has it read, and compares what comes back with values written
 * out here. The entry read is state of the whole process, so the reading has to come before
 * current() or terminfo_string(). Closing size checks keep these lists as long as the program's
 * own tables.
 */
#include "term/terminal_capabilities.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "term/terminfo.h"

namespace veltrano {
namespace {

// `term`'s entry, read as the program reads it.
void read_entry_of(const char* term) {
  ::setenv("TERM", term, 1);
  // Not a terminal, and open for writing only: no reply can be read from it, so the test needs no
  // terminal of its own.
  const int no_terminal = ::open("/dev/null", O_WRONLY);
  std::string why;
  // A failed ASSERT returns from this helper alone; callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE so that they stop too instead of comparing an entry that was not read.
  ASSERT_EQ(read_terminfo(no_terminal, {}, why), TerminfoResult::kRead) << term << ": " << why;
  ::close(no_terminal);
}

// Each field holds its own capability: a row of the table that named another
// would show here.
TEST(TerminalCapabilities, EachFieldHoldsItsOwnCapability) {
  ASSERT_NO_FATAL_FAILURE(read_entry_of("xterm-256color"));
  const TerminalCapabilities c = TerminalCapabilities::current();
  using C = TerminalCapabilities;
  // The strings are expected with their % parameters still unexpanded. In setaf, colour 3 would
  // give 33, colour 9 gives 9 and then 9 - 8, so 91, and colour 200 gives 38;5;200.
  const struct {
    std::string C::*field;
    std::string xterm;
  } strings[] = {{&C::cup, "\x1b[%i%p1%d;%p2%dH"},
                 {&C::hpa, "\x1b[%i%p1%dG"},
                 {&C::vpa, "\x1b[%i%p1%dd"},
                 {&C::cuf, "\x1b[%p1%dC"},
                 {&C::cuf1, "\x1b[C"},
                 {&C::cub, "\x1b[%p1%dD"},
                 {&C::cub1, std::string(1, '\b')},
                 {&C::cud, "\x1b[%p1%dB"},
                 {&C::cud1, std::string(1, '\n')},
                 {&C::cuu, "\x1b[%p1%dA"},
                 {&C::cuu1, "\x1b[A"},
                 {&C::cr, std::string(1, '\r')},
                 {&C::clear, "\x1b[H\x1b[2J"},
                 {&C::ed, "\x1b[J"},
                 {&C::el, "\x1b[K"},
                 {&C::sgr0, "\x1b(B\x1b[m"},
                 {&C::bold, "\x1b[1m"},
                 {&C::setaf, "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
                 {&C::setab, "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"},
                 {&C::civis, "\x1b[?25l"},
                 {&C::cnorm, "\x1b[?12l\x1b[?25h"},
                 {&C::cvvis, "\x1b[?12;25h"},
                 {&C::ss, "\x1b[%p1%d q"}};
  for (const auto& s : strings) EXPECT_EQ(c.*s.field, s.xterm) << s.xterm;
  // The loop sees just the rows listed here; comparing the sizes makes a string added to the
  // program's table fail until it has a row too.
  EXPECT_EQ(std::size(strings), std::size(kDrawingStrings)) << "a field left out here";
  EXPECT_EQ(c.colors, 256);
  EXPECT_TRUE(c.bce);
  EXPECT_TRUE(c.am);
  EXPECT_TRUE(c.xenl);
}

TEST(TerminalCapabilities, FlagsAndColoursOfOtherEntries) {
  const struct {
    const char* term;
    // 0 stands for an entry without a colour count, for which terminfo itself answers -1.
    int colors;
    bool bce;
    bool am;
    bool xenl;
  } cases[] = {
      {"linux", 8, true, true, true},   // the fewest colours drawn
      {"vt100", 0, false, true, true},  // no colours to set
      {"dumb", 0, false, true, false},  // wraps at once
  };
  for (const auto& c : cases) {
    // Read anew on each pass in the same process: colours or bce left over from linux would show
    // in vt100.
    ASSERT_NO_FATAL_FAILURE(read_entry_of(c.term));
    const TerminalCapabilities read = TerminalCapabilities::current();
    EXPECT_EQ(read.colors, c.colors) << c.term;
    EXPECT_EQ(read.bce, c.bce) << c.term;
    EXPECT_EQ(read.am, c.am) << c.term;
    EXPECT_EQ(read.xenl, c.xenl) << c.term;
  }
}

// The key each key capability names: a row that named another key would show here.
TEST(TerminalCapabilities, EachKeyCapabilityNamesItsKey) {
  ASSERT_NO_FATAL_FAILURE(read_entry_of("xterm-256color"));
  // Searches the table backwards, from key to capability name; the first row with the key wins.
  const auto sequence_of = [](Key key) {
    for (const auto& [name, named] : kKeyCapabilities)
      if (named == key) return terminfo_string(TerminfoString(name));
    // Equal to no expected sequence, so a missing key fails with a message that says why.
    return std::string("not in the table");
  };
  // Function keys count up from kKeyF1, so kKeyF1 + 4 is F5. Their numbers have gaps: 15 is
  // followed by 17, and 21 by 23.
  const struct {
    Key key;
    const char* xterm;
  } keys[] = {
      {kKeyLeft, "\x1bOD"},        {kKeyRight, "\x1bOC"},       {kKeyUp, "\x1bOA"},
      {kKeyDown, "\x1bOB"},        {kKeyHome, "\x1bOH"},        {kKeyEnd, "\x1bOF"},
      {kKeyIns, "\x1b[2~"},        {kKeyDel, "\x1b[3~"},        {kKeyPgUp, "\x1b[5~"},
      {kKeyPgDn, "\x1b[6~"},       {kKeyCtrlLeft, "\x1b[1;5D"}, {kKeyCtrlRight, "\x1b[1;5C"},
      {kKeyCtrlHome, "\x1b[1;5H"}, {kKeyCtrlEnd, "\x1b[1;5F"},  {kKeyCtrlPgDn, "\x1b[6;5~"},
      {kKeyCtrlPgUp, "\x1b[5;5~"}, {kKeyF1, "\x1bOP"},          {kKeyF1 + 1, "\x1bOQ"},
      {kKeyF1 + 2, "\x1bOR"},      {kKeyF1 + 3, "\x1bOS"},      {kKeyF1 + 4, "\x1b[15~"},
      {kKeyF1 + 5, "\x1b[17~"},    {kKeyF1 + 6, "\x1b[18~"},    {kKeyF1 + 7, "\x1b[19~"},
      {kKeyF1 + 8, "\x1b[20~"},    {kKeyF1 + 9, "\x1b[21~"},    {kKeyF1 + 10, "\x1b[23~"},
      {kKeyF12, "\x1b[24~"},
  };
  for (const auto& k : keys) EXPECT_EQ(sequence_of(k.key), k.xterm) << k.key;
  EXPECT_EQ(std::size(keys), std::size(kKeyCapabilities)) << "a key left out here";
}

}  // namespace
}  // namespace veltrano
