#include "numbers/blanks.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace veltrano {
namespace {

TEST(Blanks, OffEitherEnd) {
  struct Case {
    std::string_view text, without_leading, without_trailing, without_around;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},  // blanks only: nothing left either way
      {"5.3", "5.3", "5.3", "5.3"},
      {" 5.3", "5.3", " 5.3", "5.3"},
      {" .5", ".5", " .5", ".5"},
      {"-.5", "-.5", "-.5", "-.5"},
      {" 1E+07", "1E+07", " 1E+07", "1E+07"},
      {"  a b ", "a b ", "  a b", "a b"},  // a blank inside stays
      {"mph   ", "mph   ", "mph", "mph"},
      {"\t5", "\t5", "\t5", "\t5"},  // blanks only, no other white space
      {"5\t", "5\t", "5\t", "5\t"},
      {" \n ", "\n ", " \n", "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(without_leading_blanks(c.text), c.without_leading) << "'" << c.text << "'";
    EXPECT_EQ(without_trailing_blanks(c.text), c.without_trailing) << "'" << c.text << "'";
    EXPECT_EQ(without_blanks_around(c.text), c.without_around) << "'" << c.text << "'";
  }
}

// A file's fields and lines are laid out with tabs too.
TEST(Blanks, AndTabsOffBothEnds) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {" \t \t", ""},
      {"\t45 ", "45"},
      {" a \t b\t", "a \t b"},  // inside stays
      {"\n45\r", "\n45\r"},     // line ends are no layout
  };
  for (const auto& [text, without] : cases)
    EXPECT_EQ(without_blanks_and_tabs_around(text), without) << "'" << text << "'";
  EXPECT_TRUE(is_blank_or_tab(' '));
  EXPECT_TRUE(is_blank_or_tab('\t'));
  EXPECT_FALSE(is_blank_or_tab('\v'));
  EXPECT_FALSE(is_blank_or_tab('\0'));
}

}  // namespace
}  // namespace veltrano
