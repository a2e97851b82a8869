#include "numbers/numeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace veltrano {
namespace {

using L = Intermediate;

constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr float kInf = std::numeric_limits<float>::infinity();

uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

TEST(Intermediate, WorkedExamples) {
  // 45.3 is held below 45.3: unrounded, the product stays below 453.
  EXPECT_EQ(store(floor_of(L{45.3f} * 10.0f)), 452.0f);
  // Ten to the power 1 is exactly 10, so 45.25 rounds up to tenths.
  EXPECT_EQ(store(floor_of(ten_to_the_power(1.0f) * 45.25f + 0.5f)), 453.0f);
  // floor(10 x 5.25 + 0.5) / 10 is 53 / 10, rounded to single once.
  EXPECT_EQ(store(floor_of(L{10.0f} * 5.25f + 0.5f) / 10.0f), 5.3f);
  // 2.42 / 18 x 3600 lies just above the midpoint 484 + 2^-24 x 256: a 53-bit
  // intermediate lands on the midpoint itself and stores 484.
  EXPECT_EQ(store(L{2.42f} / 18.0f * 3600.0f), 484.000031f);
}

TEST(Intermediate, Floor) {
  struct Case {
    float value;
    float floor;
  };
  const Case cases[] = {
      {5.3f, 5.0f},    {0.5f, 0.0f},   {-0.5f, -1.0f}, {7.0f, 7.0f},
      {-7.0f, -7.0f},  {kMax, kMax},   {-kMax, -kMax}, {kTiny, 0.0f},
      {-kTiny, -1.0f}, {1.5f, 1.0f},   {-1.5f, -2.0f}, {8388607.5f, 8388607.0f},
      {kInf, kInf},    {-kInf, -kInf},
  };
  for (const Case& c : cases) EXPECT_EQ(store(floor_of(c.value)), c.floor) << c.value;
  EXPECT_EQ(store(floor_of(L{-5.0f} / 60.0f)), -1.0f);  // minus five seconds in minutes
  EXPECT_EQ(bits(store(floor_of(-0.0f))), bits(-0.0f));
  EXPECT_EQ(bits(store(floor_of(0.25f))), bits(0.0f));
  // 2^63 - 0.5 needs all 64 bits of the significand.
  const L just_below = L{0x1p63f} - 0.5f;
  EXPECT_EQ(floor_of(just_below), just_below - 0.5f);
}

TEST(Intermediate, TenToThePower) {
  EXPECT_EQ(ten_to_the_power(1.0f), L{10.0f});
  EXPECT_EQ(ten_to_the_power(0.0f), L{1.0f});
  EXPECT_EQ(ten_to_the_power(2.0f), L{100.0f});
  EXPECT_EQ(ten_to_the_power(-1.0f), L{1.0f} / 10.0f);
  EXPECT_EQ(ten_to_the_power(1.5f), L{10.0f});  // a fraction is dropped
  // 10^27 = 2^27 x 5^27 and 5^27 needs 63 bits: still exact.
  EXPECT_EQ(ten_to_the_power(27.0f) / ten_to_the_power(26.0f), L{10.0f});
  EXPECT_TRUE(ten_to_the_power(5000.0f).is_infinite());
  EXPECT_EQ(ten_to_the_power(-1e30f), L{0.0f});
}

TEST(Intermediate, StoreRoundsToNearestEven) {
  struct Case {
    L value;
    float stored;
  };
  const L one = 1.0f;
  const L ulp = 0x1p-23f;  // the single's last unit at 1
  const Case cases[] = {
      {one + ulp / 2.0f, 1.0f},                             // tie: to the even 1
      {one + ulp * 3.0f / 2.0f, 1.0f + 0x1p-22f},           // tie: to the even 1 + 2^-22
      {one + ulp / 2.0f + ulp / 1024.0f, 1.0f + 0x1p-23f},  // above the tie
      {L{kMax} * 2.0f, kInf},
      {L{-kMax} * 2.0f, -kInf},
      {L{kMax} + 0x1p103f, kInf},            // 2^128 x (1 - 2^-25), a tie: the first that overflows
      {L{kMax} + 0x1p103f - 0x1p64f, kMax},  // just below it
      {L{kTiny} / 2.0f, 0.0f},               // tie: to zero
      {L{kTiny} * 3.0f / 2.0f, 2 * kTiny},   // tie: to the even 2
      {L{kTiny} / 3.0f, 0.0f},
      {L{0x1p-126f} - L{kTiny} / 4.0f, 0x1p-126f},  // rounds up to the smallest normal
      {L{kTiny} * kTiny, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(bits(store(c.value)), bits(c.stored)) << c.stored;
  EXPECT_EQ(bits(store(L{-kTiny} / 4.0f)), bits(-0.0f));  // a negative value vanishes to -0
}

TEST(Intermediate, ZerosInfinitiesAndNaNs) {
  const L zero = 0.0f;
  const L minus_zero = -0.0f;
  EXPECT_EQ(bits(store(zero + minus_zero)), bits(0.0f));
  EXPECT_EQ(bits(store(minus_zero + minus_zero)), bits(-0.0f));
  EXPECT_EQ(bits(store(L{5.0f} - 5.0f)), bits(0.0f));  // exact cancellation is +0
  EXPECT_EQ(bits(store(minus_zero * 5.0f)), bits(-0.0f));
  EXPECT_EQ(bits(store(L{-1.0f} / kInf)), bits(-0.0f));
  EXPECT_EQ(store(L{1.0f} / minus_zero), -kInf);
  EXPECT_TRUE((zero / zero).is_nan());
  EXPECT_TRUE((L{kInf} - kInf).is_nan());
  EXPECT_TRUE((L{kInf} * 0.0f).is_nan());
  EXPECT_TRUE(std::isnan(store(zero / zero)));
  EXPECT_EQ(zero, minus_zero);
  EXPECT_FALSE(zero < minus_zero);
  const L nan = zero / zero;
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < L{1.0f} || nan > L{1.0f} || nan <= nan || nan >= nan);
  EXPECT_TRUE(nan != nan);
}

TEST(Intermediate, CompareIsExact) {
  const L a = L{1.0f} + 0x1p-63f;  // one unit above 1, gone in any single
  EXPECT_TRUE(a > L{1.0f});
  EXPECT_TRUE(L{1.0f} < a);
  EXPECT_FALSE(a == L{1.0f});
  EXPECT_EQ(store(a), 1.0f);
  EXPECT_TRUE(L{-2.0f} < L{-1.0f});
  EXPECT_TRUE(L{-kInf} < L{-kMax});
  EXPECT_TRUE(L{-kTiny} < L{0.0f});
  EXPECT_TRUE(L{-0.0f} <= L{0.0f});
  EXPECT_TRUE(L{kTiny} >= L{-0.0f});
}

TEST(Intermediate, EncodingIsTheExtendedLayout) {
  using E = Intermediate::Encoding;
  EXPECT_EQ(L{1.0f}.encoding(), (E{0x3fff, 0x8000000000000000u}));
  EXPECT_EQ(L{-2.5f}.encoding(), (E{0xc000, 0xa000000000000000u}));
  EXPECT_EQ(L{kTiny}.encoding(), (E{0x3f6a, 0x8000000000000000u}));  // 2^-149, normal here
  EXPECT_EQ(L{-0.0f}.encoding(), (E{0x8000, 0}));
  EXPECT_EQ(L{-kInf}.encoding(), (E{0xffff, 0x8000000000000000u}));
  // The smallest subnormal of the extended range, and half of it rounds to zero.
  const L smallest = Intermediate::from_encoding({0x0000, 1});
  EXPECT_EQ((smallest * 0.75f).encoding(), (E{0x0000, 1}));
  EXPECT_EQ((smallest / 2.0f).encoding(), (E{0x0000, 0}));  // tie: to the even zero
  EXPECT_EQ((Intermediate::from_encoding({0x7ffe, 0xffffffffffffffffu}) * 2.0f).encoding(),
            (E{0x7fff, 0x8000000000000000u}));  // beyond the extended range: infinite
}

}  // namespace
}  // namespace veltrano
