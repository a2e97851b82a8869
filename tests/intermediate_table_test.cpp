// The intermediate type against results the x86-64 hardware gave, on every
// platform: tests/data/intermediate_table.txt, written by veltrano_x87_tests.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "numbers/numeric.h"

namespace veltrano {
namespace {

using Encoding = Intermediate::Encoding;

// Reads sign and exponent as up to four hex digits, a colon, then the significand as up to
// sixteen: "3fff:8000000000000000" is 1.0. Text that does not parse fails the test but still
// returns a value, with the parts not read left at zero.
Intermediate extended(const std::string& text) {
  unsigned sign_exponent = 0;
  unsigned long long significand = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%4x:%16llx", &sign_exponent, &significand), 2) << text;
  return Intermediate::from_encoding(
      {static_cast<uint16_t>(sign_exponent), static_cast<uint64_t>(significand)});
}

// Takes the float's bits in hex, so "3f800000" is 1.0f once cast; text with no hex digits makes
// std::stoul throw.
uint32_t single_bits(const std::string& text) { return std::stoul(text, nullptr, 16); }

// Any NaN stands for any other: the hardware's payloads are not part of the rules.
bool same(Intermediate a, Intermediate b) {
  // Comparing encodings rather than values tells -0 from +0, which == on numbers would not.
  return (a.is_nan() && b.is_nan()) || a.encoding() == b.encoding();
}

TEST(IntermediateTable, MatchesTheHardwareResults) {
  std::ifstream in(VELTRANO_TABLE_FILE);
  ASSERT_TRUE(in) << VELTRANO_TABLE_FILE;
  std::map<std::string, int> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string op, a, b, result;
    // The result is the fourth field in every row, so rows with one operand (single, floor, store)
    // still need some word in b's place.
    fields >> op >> a >> b >> result;
    ++rows[op];
    if (op == "single") {
      EXPECT_TRUE(same(Intermediate(std::bit_cast<float>(single_bits(a))), extended(result)))
          << line;
    } else if (op == "add") {
      EXPECT_TRUE(same(extended(a) + extended(b), extended(result))) << line;
    } else if (op == "subtract") {
      EXPECT_TRUE(same(extended(a) - extended(b), extended(result))) << line;
    } else if (op == "multiply") {
      EXPECT_TRUE(same(extended(a) * extended(b), extended(result))) << line;
    } else if (op == "divide") {
      EXPECT_TRUE(same(extended(a) / extended(b), extended(result))) << line;
    } else if (op == "floor") {
      EXPECT_TRUE(same(floor_of(extended(a)), extended(result))) << line;
    } else if (op == "store") {
      // Compared as bits, again so that the sign of a zero counts.
      const float stored = store(extended(a));
      const float expected = std::bit_cast<float>(single_bits(result));
      EXPECT_TRUE(std::bit_cast<uint32_t>(stored) == std::bit_cast<uint32_t>(expected) ||
                  (std::isnan(stored) && std::isnan(expected)))
          << line;
    } else if (op == "less") {
      // Any result other than "1" is read as false.
      EXPECT_EQ(extended(a) < extended(b), result == "1") << line;
    } else if (op == "equal") {
      EXPECT_EQ(extended(a) == extended(b), result == "1") << line;
    } else {
      ADD_FAILURE() << "unknown row: " << line;
    }
  }
  // An operation with no rows counts as zero here, so an empty or cut-short table cannot pass
  // unnoticed.
  for (const char* op :
       {"single", "add", "subtract", "multiply", "divide", "floor", "store", "less", "equal"})
    EXPECT_GE(rows[op], 300) << op;
}

}  // namespace
}  // namespace veltrano
