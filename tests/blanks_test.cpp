#include "numbers/blanks.h"

#include <gtest/gtest.h>

#include <string_view>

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

}  // namespace
}  // namespace veltrano
