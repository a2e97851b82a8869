#include "report/printable_text.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

TEST(PrintableText, NothingCanActOnTheTerminal) {
  struct Case {
    std::string_view text;
    size_t most;
    const char* shown;
  };
  const Case cases[] = {
      {"xterm-256color", 40, "xterm-256color"},
      {"", 40, ""},
      {"\x1b]0;pwned\x07", 40, "\\x1b]0;pwned\\x07"},  // a title-setting sequence
      {"a\\x1b", 40, "a\\x5cx1b"},                     // a backslash cannot pose as an escape
      {"\x7f\x80\xff", 40, "\\x7f\\x80\\xff"},         // DEL and bytes above ASCII
      {"abcdef", 3, "abc..."},                         // cut when long
      {"abc", 3, "abc"},                               // exactly the most: not cut
  };
  for (const Case& c : cases) EXPECT_EQ(printable_text(c.text, c.most), c.shown) << c.text;
}

}  // namespace
}  // namespace veltrano
