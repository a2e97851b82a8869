#include "numbers/number_answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace veltrano {
namespace {

using Status = NumberStatus;
constexpr Status kOk = Status::kAccepted;
constexpr Status kOverflow = Status::kOverflow;
constexpr Status kMismatch = Status::kTypeMismatch;
constexpr Status kRedo = Status::kRedo;

TEST(NumberAnswer, Table) {
  struct Case {
    std::string answer;
    Status status;
    float value;
  };
  const Case cases[] = {
      {"", kOk, 0.0f},
      {"    ", kOk, 0.0f},
      {"12", kOk, 12.0f},
      {" 1.5 ", kOk, 1.5f},
      {"1 2", kOk, 12.0f},  // blanks inside a number are ignored
      {"- 5", kOk, -5.0f},
      {"2 E 3", kOk, 2000.0f},
      {"+7", kOk, 7.0f},
      {".5", kOk, 0.5f},
      {"5.", kOk, 5.0f},
      {"-", kOk, 0.0f},  // no digits
      {".", kOk, 0.0f},
      {"E5", kOk, 0.0f},
      {"..", kOk, 0.0f},  // the second point still belongs to the number
      {"..5", kRedo, 0.0f},
      // A second point before any digit ends the number, exponent and all.
      {"..E5", kRedo, 0.0f},
      {"-..d3", kRedo, 0.0f},
      {"..D35", kRedo, 0.0f},
      {" . .e2 #", kRedo, 0.0f},
      {".. #", kOk, 0.0f},        // blanks may still stand before the type mark
      {".. %", kMismatch, 0.0f},  // the number has a point
      {"1.5 #", kOk, 1.5f},
      {"2E3 !", kOk, 2000.0f},
      {"1.2.3", kRedo, 0.0f},
      {"5E", kOk, 5.0f},  // exponent letter without digits: exponent 0
      {"5E-", kOk, 5.0f},
      {"1.5e2", kOk, 150.0f},
      {"1.5D2", kOk, 150.0f},
      {"1.5d-1", kOk, 0.15f},
      {"45.3", kOk, 45.3f},
      {"0.1", kOk, 0.1f},
      // Only 19 significant digits count; later ones read as zeros.
      {"1234567890123456789999", kOk, 1234567890123456789000.0f},
      {"0.00000000000000000000012345678901234567899", kOk, 1.2345678901234567890e-22f},
      {"3.4E38", kOk, 3.4e38f},
      {"3.4028235E38", kOk, std::numeric_limits<float>::max()},
      {"3.40282356E38", kOk, std::numeric_limits<float>::max()},  // just below the limit
      {"3.40282357E38", kOverflow, 0.0f},  // 2^128 x (1 - 2^-25) rounds to the limit
      {"3.5E38", kOverflow, 0.0f},
      {"-3.5E38", kOverflow, 0.0f},
      {"1E39", kOverflow, 0.0f},
      {"1E400", kOverflow, 0.0f},  // beyond double too
      {"1E99999999999", kOverflow, 0.0f},
      {"1E-50", kOk, 0.0f},
      {"1E-400", kOk, 0.0f},
      {"1E-45", kOk, std::numeric_limits<float>::denorm_min()},  // nearest subnormal
      {"1.2E-38", kOk, 1.2e-38f},
      {"0E999999", kOk, 0.0f},
      {"&H10", kOk, 16.0f},
      {"&h10", kOk, 16.0f},
      {"&O17", kOk, 15.0f},
      {"&17", kOk, 15.0f},
      {"&HFFFF", kOk, -1.0f},  // 16-bit two's complement
      {"&H8000", kOk, -32768.0f},
      {"&H7FFF", kOk, 32767.0f},
      {"&H10000", kOk, 65536.0f},
      {"&HFFFFFFFF", kOk, -1.0f},  // 32-bit two's complement
      {"&H80000000", kOk, -2147483648.0f},
      {"&H100000000", kOverflow, 0.0f},
      {"&H-5", kOverflow, 0.0f},
      {"&H-0", kOk, 0.0f},
      {"&H+5", kOk, 5.0f},
      {"&H", kOk, 0.0f},
      {"&H-", kOk, 0.0f},
      {"&", kOk, 0.0f},
      {"&8", kRedo, 0.0f},     // not an octal digit
      {"&H1 0", kRedo, 0.0f},  // no blanks inside
      // Blanks after a base 16 or base 8 number end it, as after any number.
      {"&H1F  ", kOk, 31.0f},
      {"  &h1f ", kOk, 31.0f},
      {"&O17 ", kOk, 15.0f},
      {"&17   ", kOk, 15.0f},
      {"&HFFFF ", kOk, -1.0f},  // read as 16 bits all the same
      {"&H10000 ", kOk, 65536.0f},
      {"&H ", kOk, 0.0f},  // a prefix without digits
      {"&O ", kOk, 0.0f},
      {"& ", kOk, 0.0f},
      {"&H-0 ", kOk, 0.0f},
      {"&H-5 ", kOverflow, 0.0f},
      {"&H1F% ", kOk, 31.0f},
      {"&17& ", kOk, 15.0f},
      {"&H1F %", kRedo, 0.0f},  // the mark must stand right after the digits
      {"&17 &", kRedo, 0.0f},
      {"&H 1F", kRedo, 0.0f},  // blanks after the prefix end the number: no digits
      {"&O17 8", kRedo, 0.0f},
      {"5%", kOk, 5.0f},
      {"5#", kOk, 5.0f},
      {"5!", kOk, 5.0f},
      {"5 %", kOk, 5.0f},
      {"%", kOk, 0.0f},
      {"1.5%", kMismatch, 0.0f},
      {"-%", kMismatch, 0.0f},
      {"40000%", kMismatch, 0.0f},
      {"32767%", kOk, 32767.0f},
      {"-32768%", kOk, -32768.0f},
      {"-32769%", kMismatch, 0.0f},
      {"1E2%", kMismatch, 0.0f},
      {"40000&", kOk, 40000.0f},
      {"2147483648&", kMismatch, 0.0f},
      {"-2147483648&", kOk, -2147483648.0f},
      {"99999999999999999999&", kMismatch, 0.0f},
      {"&HFFFF%", kOk, -1.0f},
      {"&H10000%", kMismatch, 0.0f},
      {"&H7FFFFFFF&", kOk, 2147483647.0f},
      {"&H80000000&", kMismatch, 0.0f},
      {"&H10@", kMismatch, 0.0f},
      {"1.2345@", kOk, 1.2345f},
      {"1.23456@", kMismatch, 0.0f},
      {"922337203685477.5807@", kOk, 922337203685477.5807f},
      {"922337203685477.5808@", kMismatch, 0.0f},
      {"-922337203685477.5808@", kOk, -922337203685477.5808f},
      {"1E2@", kMismatch, 0.0f},
      {"5%%", kRedo, 0.0f},
      {"12abc", kRedo, 0.0f},
      {"1,5", kRedo, 0.0f},
      {"5-3", kRedo, 0.0f},
      {"+-5", kRedo, 0.0f},
      {"1 2x", kRedo, 0.0f},
      {"1:05", kRedo, 0.0f},
  };
  for (const Case& c : cases) {
    const NumberAnswer result = convert_number(c.answer);
    EXPECT_EQ(result.status, c.status) << "'" << c.answer << "'";
    if (c.status == kOk) {
      EXPECT_EQ(result.value, c.value) << "'" << c.answer << "'";
    }
  }
}

// A number read as far as it goes, as from_chars reads one: where it stopped,
// and the value the same digits give as a typed answer.
TEST(NumberAnswer, ReadAsFarAsItGoes) {
  const NumberSyntax plain;
  const NumberSyntax comma{.comma_is_point = true};
  const NumberSyntax digits{.fraction = false, .exponent = false};
  const NumberSyntax no_exponent{.exponent = false};
  const struct {
    const char* text;
    NumberSyntax syntax;
    Status status;
    size_t end;
    const char* typed;  // the typed answer of the same value
  } cases[] = {
      {"45.3", plain, kOk, 4, "45.3"},
      {"45.3x", plain, kOk, 4, "45.3"},
      {"4.53e1", plain, kOk, 6, "45.3"},
      {"453E-1;", plain, kOk, 6, "45.3"},
      {"45e", plain, kOk, 2, "45"},  // an exponent without digits is no part of it
      {"45e+", plain, kOk, 2, "45"},
      {"45D1", plain, kOk, 2, "45"},    // D is a typed answer's
      {"4.5.3", plain, kOk, 3, "4.5"},  // before the second point
      {"5.", plain, kOk, 2, "5"},
      {".5", plain, kOk, 2, ".5"},
      {"45,3", plain, kOk, 2, "45"},
      {"45,3", comma, kOk, 4, "45.3"},
      {"4,5.3", comma, kOk, 3, "4.5"},  // one point, whichever it is
      {"1.5", digits, kOk, 1, "1"},
      {"4.53e1", no_exponent, kOk, 4, "4.53"},
      {"1e39", plain, kOverflow, 4, nullptr},  // read through, out of range
      {".", plain, kRedo, 0, nullptr},         // no digit: nothing read
      {"", plain, kRedo, 0, nullptr},
      {" 45", plain, kRedo, 0, nullptr},  // no blanks
      {"-45", plain, kRedo, 0, nullptr},  // nor a sign: its reader's
      {"&H10", plain, kRedo, 0, nullptr},
      {" 1 2 x", kTypedAnswer, kOk, 5, "12"},  // a typed answer's blanks after it too
      {"5%:30", kTypedAnswer, kOk, 2, "5"},
      {"1e39x", kTypedAnswer, kOverflow, 4, nullptr},
      {"&H10:", kTypedAnswer, kOk, 4, "16"},
  };
  for (const auto& c : cases) {
    const NumberRead got = read_number(c.text, c.syntax);
    EXPECT_EQ(got.status, c.status) << c.text;
    EXPECT_EQ(got.end, c.end) << c.text;
    if (c.typed) {
      EXPECT_EQ(got.value, convert_number(c.typed).value) << c.text;
    }
  }
  // The point moved as written, before any rounding: milliseconds as seconds.
  const NumberSyntax thousandths{.power_of_ten = -3};
  EXPECT_EQ(read_number("65300", thousandths).value, convert_number("65.3").value);
  EXPECT_EQ(read_number("1476949", thousandths).value, convert_number("1476.949").value);
  EXPECT_EQ(read_number("0.5e3", thousandths).value, convert_number(".5").value);
  EXPECT_EQ(read_number("59999.9999999", thousandths).value, 60.0f);
  EXPECT_TRUE(written_below(read_number("59999.9999999", thousandths), 60));  // as written
  EXPECT_EQ(read_number("4e41", thousandths).status, kOverflow);  // 4e38: beyond the singles
  EXPECT_EQ(read_number("3e41", thousandths).status, kOk);
  // The value the digits give, as a typed answer's: past the nineteenth, zeros.
  EXPECT_EQ(read_number("45.300000000000000000001", plain).value, convert_number("45.3").value);
  EXPECT_TRUE(written_below(read_number("59,999999999", comma), 60));
  EXPECT_FALSE(written_below(read_number("60,0000001", comma), 60));
}

// The screen's words before "Redo from start"; a plain redo has none.
TEST(NumberAnswer, WrittenBelowABound) {
  // An answer, and whether it writes a number below 60.
  const std::pair<const char*, bool> cases[] = {
      {"59", true},
      {"59.999999999", true},             // its single is 60
      {"59.99999999999999999999", true},  // the digits kept are all nines
      {" 5 9 . 9 9 9 9 9 9 9 9 ", true},  // blanks inside, as a typed answer has them
      {"5.9999999999E1", true},
      {"5999999999.99D-8", true},
      {"60", false},
      {"60.0000000001", false},  // its single is 60 too
      {"6E1", false},
      {"600E-1", false},
      {"60.000", false},
      {"61", false},
      {"1E30", false},
      {"0", true},
      {"", true},  // reads 0
      {"-60", true},
      {"-1E30", true},
      {".000000000000000000000000000001", true},
      {"59.999999999#", true},  // a type mark changes nothing
      {"&H3B", true},
      {"&H3C", false},
      {"&HFFFF", true},  // -1
  };
  for (const auto& [answer, below_60] : cases)
    EXPECT_EQ(written_below(answer, 60), below_60) << answer;
  EXPECT_TRUE(written_below("0.5", 1));
  EXPECT_FALSE(written_below("0.5", 0));
  EXPECT_FALSE(written_below("4294967295", 4294967295u));
  EXPECT_TRUE(written_below("4294967294.9999999999", 4294967295u));
}

TEST(NumberAnswer, StatusTexts) {
  struct Case {
    Status status;
    const char* text;
  };
  const Case cases[] = {
      {kOk, ""},
      {kOverflow, "Overflow"},
      {kMismatch, "Type mismatch"},
      {kRedo, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(number_status_text(c.status), c.text) << static_cast<int>(c.status);
}

TEST(NumberAnswer, SignsOfZero) {
  EXPECT_FALSE(std::signbit(convert_number("-0").value));  // all zero digits: positive zero
  EXPECT_FALSE(std::signbit(convert_number("-").value));
  EXPECT_TRUE(std::signbit(convert_number("-1E-50").value));  // too small: negative zero
  EXPECT_EQ(convert_number("-1E-45").value, -std::numeric_limits<float>::denorm_min());
}

}  // namespace
}  // namespace veltrano
