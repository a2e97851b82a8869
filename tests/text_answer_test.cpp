/*
 * Checks convert_text against a table of typed answers, each paired with the text it should give.
 */
#include "numbers/text_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace veltrano {
namespace {

TEST(TextConversion, Table) {
  struct Case {
    const char* answer;
    // Nullopt means the answer is refused, as for an unquoted comma; a blank answer gives an empty
    // string instead.
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  m  ", "m"},
      {"\"  m\"", "  m"},
      {"\"m", "m"},
      {"\"m\"   ", "m"},
      {"\"m,i\"", "m,i"},
      {"\"m\" x", std::nullopt},
      {"m,i", std::nullopt},
      {"m, i", std::nullopt},
      {"a \"b\"", "a \"b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(convert_text(c.answer), c.text) << c.answer;
}

}  // namespace
}  // namespace veltrano
