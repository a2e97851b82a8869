#include "numbers/joined.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrano {
namespace {

TEST(Joined, PartsEndToEnd) {
  const std::string text = "5.3";
  EXPECT_EQ(joined({}), "");
  EXPECT_EQ(joined({"00", text}), "005.3");  // a literal before a string
  EXPECT_EQ(joined({text, ".0"}), "5.3.0");
  EXPECT_EQ(joined({" 1", ":", "", "05.3"}), " 1:05.3");  // an empty part adds nothing
  // Bytes, not C strings: a zero byte is one more.
  EXPECT_EQ(joined({std::string_view("a\0b", 3), "c"}), std::string("a\0bc", 4));
}

}  // namespace
}  // namespace veltrano
