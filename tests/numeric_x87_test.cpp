// The intermediate type held to the x86-64 hardware's 80-bit extended
// arithmetic, the one place where long double may appear. Random operand
// pairs per operation: VELTRANO_X87_CASES of them (100,000 unless set).
//
//   veltrano_x87_tests                       the property check (in CTest)
//   VELTRANO_X87_CASES=10000000 veltrano_x87_tests   the long run
//   veltrano_x87_tests --write-table FILE    writes the table of expected
//                                            results that every platform checks
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/numeric.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the reference is the x86-64 80-bit extended format");

namespace veltrano {
namespace {

using Encoding = Intermediate::Encoding;

long double hardware(Encoding e) {
  long double value = 0;
  std::memcpy(&value, &e.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &e.sign_exponent, 2);
  return value;
}

Encoding encoding_of(long double value) {
  Encoding e{};
  std::memcpy(&e.significand, &value, 8);
  std::memcpy(&e.sign_exponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return e;
}

// The store of today's calls: an infinity beyond the single range, said
// before the conversion, which the language leaves undefined there.
float hardware_store(long double value) {
  if (std::fabs(value) >= 0x1.ffffffp127L)
    return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
  return static_cast<float>(value);
}

bool same(Encoding a, Encoding b) {
  if (std::isnan(hardware(a)) && std::isnan(hardware(b))) return true;  // any NaN is a NaN
  return a == b;
}

// ---- Operands ----------------------------------------------------------

// A single from one of the classes, both signs.
float random_single(std::mt19937_64& random) {
  const auto r = random();
  const uint32_t sign = static_cast<uint32_t>(r >> 63) << 31;
  const uint32_t fraction = static_cast<uint32_t>(r >> 20) & 0x7fffff;
  const auto with_exponent = [&](uint32_t biased) {
    return std::bit_cast<float>(sign | biased << 23 | fraction);
  };
  switch (r % 10) {
    case 0:  // zeros
      return std::bit_cast<float>(sign);
    case 1:  // subnormal, also the smallest
      return std::bit_cast<float>(sign | (fraction != 0 ? fraction : 1));
    case 2:  // tiny normal
      return with_exponent(1 + static_cast<uint32_t>(r >> 8) % 24);
    case 3:  // huge
      return with_exponent(230 + static_cast<uint32_t>(r >> 8) % 25);
    case 4:  // whole numbers and halves, where sums cancel and products tie
      return (sign != 0 ? -0.5f : 0.5f) * static_cast<float>(r >> 40 & 0xfff);
    case 5:  // from 1 to 2, and infinities
      return r & 0x300 ? with_exponent(127) : std::bit_cast<float>(sign | 0x7f800000u);
    case 6:  // anywhere in the range
      return with_exponent(1 + static_cast<uint32_t>(r >> 8) % 254);
    default:  // everyday: about 1e-3 to 1e7
      return with_exponent(117 + static_cast<uint32_t>(r >> 8) % 34);
  }
}

// Operands from the classes above, or results of earlier operations: sums of
// products, quotients of quotients.
class Operands {
 public:
  explicit Operands(uint64_t seed) : random_(seed), earlier_(256, Intermediate(1.0f)) {}
  Intermediate next() {
    const auto r = random_() % 16;
    if (r < 7) return random_single(random_);
    if (r == 7) return edge_of_range();
    return earlier_[random_() % earlier_.size()];
  }
  // Two operands: mostly two of the above, one pair in eight far apart.
  std::pair<Intermediate, Intermediate> next_pair() {
    if (random_() % 8 == 0) return far_apart();
    const Intermediate a = next();
    return {a, next()};
  }
  void keep(Intermediate result) { earlier_[random_() % earlier_.size()] = result; }
  std::mt19937_64& random() { return random_; }

 private:
  // Both significands full, 60 to 130 binary places apart: a sum shifts the
  // smaller one's last bits out, and only a sticky bit tells the rounding they
  // were there. Half the pairs lie 62 to 66 places apart, where the bits still
  // kept can make an exact tie: the larger significand with its last bit even
  // or odd, all ones (the sum carries) or a lone top bit (the difference drops
  // a binade); the smaller one a few top bits, zeros, and a last bit set.
  std::pair<Intermediate, Intermediate> far_apart() {
    const auto r = random_();
    const int distance = r & 1 ? 62 + static_cast<int>(r >> 1 & 0xff) % 5
                               : 60 + static_cast<int>(r >> 1 & 0xff) % 71;
    const int biased = 0x3fff - 2000 + static_cast<int>(r >> 16 & 0xfff) % 4000;
    constexpr uint64_t kTop = 1ull << 63;
    const uint64_t larger_significands[] = {random_() | kTop, ~0ull, kTop, kTop | 1};
    const uint64_t larger = larger_significands[r >> 32 & 3];
    const uint64_t smaller = r >> 34 & 1 ? random_() | kTop | 1 : kTop | random_() >> 61 << 60 | 1;
    const auto sign = [](uint64_t bit) { return static_cast<uint16_t>((bit & 1) << 15); };
    const Intermediate big =
        Intermediate::from_encoding({static_cast<uint16_t>(sign(r >> 35) | biased), larger});
    const Intermediate small = Intermediate::from_encoding(
        {static_cast<uint16_t>(sign(r >> 36) | (biased - distance)), smaller});
    if (r >> 37 & 1) return {small, big};
    return {big, small};
  }

  // No chain of single operations comes near the ends of the extended range:
  // values just above its subnormals (or among them) and just below infinity.
  Intermediate edge_of_range() {
    const auto r = random_();
    const auto sign = static_cast<uint16_t>(r >> 63 << 15);
    const auto step = static_cast<uint16_t>(r % 70);
    const uint64_t significand = random_() >> (r >> 8 & 1 ? 0 : r >> 9 & 63);
    if (r >> 15 & 1)
      return Intermediate::from_encoding(
          {static_cast<uint16_t>((sign | 0x7ffe) - step), significand | 1ull << 63});
    if (step == 0) return Intermediate::from_encoding({sign, significand & ~(1ull << 63)});
    return Intermediate::from_encoding(
        {static_cast<uint16_t>(sign | step), significand | 1ull << 63});
  }

  std::mt19937_64 random_;
  std::vector<Intermediate> earlier_;
};

int64_t case_count() {
  const char* text = std::getenv("VELTRANO_X87_CASES");
  return text != nullptr ? std::strtoll(text, nullptr, 10) : 100000;
}

// ---- The property ------------------------------------------------------

using Operation = std::function<Intermediate(Intermediate, Intermediate)>;
using HardwareOperation = std::function<long double(long double, long double)>;

struct Binary {
  const char* name;
  Operation ours;
  HardwareOperation theirs;
};

const Binary kBinary[] = {
    {"add", [](Intermediate a, Intermediate b) { return a + b; },
     [](long double a, long double b) { return a + b; }},
    {"subtract", [](Intermediate a, Intermediate b) { return a - b; },
     [](long double a, long double b) { return a - b; }},
    {"multiply", [](Intermediate a, Intermediate b) { return a * b; },
     [](long double a, long double b) { return a * b; }},
    {"divide", [](Intermediate a, Intermediate b) { return a / b; },
     [](long double a, long double b) { return a / b; }},
};

std::string shown(Encoding e) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", e.sign_exponent,
                static_cast<unsigned long long>(e.significand));
  return text;
}

TEST(IntermediateAgainstX87, BinaryOperations) {
  const int64_t count = case_count();
  for (const Binary& op : kBinary) {
    Operands operands(20261223);
    int64_t failures = 0;
    for (int64_t i = 0; i < count && failures < 10; ++i) {
      const auto [a, b] = operands.next_pair();
      const Intermediate ours = op.ours(a, b);
      const Encoding theirs =
          encoding_of(op.theirs(hardware(a.encoding()), hardware(b.encoding())));
      if (!same(ours.encoding(), theirs)) {
        ++failures;
        ADD_FAILURE() << op.name << " " << shown(a.encoding()) << " " << shown(b.encoding()) << ": "
                      << shown(ours.encoding()) << ", hardware " << shown(theirs);
      }
      operands.keep(ours);
    }
  }
}

TEST(IntermediateAgainstX87, FloorStoreCompareAndSingles) {
  const int64_t count = case_count();
  Operands operands(4711);
  int64_t failures = 0;
  for (int64_t i = 0; i < count && failures < 10; ++i) {
    const float single = random_single(operands.random());
    const long double a_hw = single;
    if (!same(Intermediate(single).encoding(), encoding_of(a_hw))) {
      ++failures;
      ADD_FAILURE() << "single " << std::hex << std::bit_cast<uint32_t>(single);
    }
    // Products and quotients of earlier results reach the whole extended range.
    const Intermediate a = operands.next() * operands.next() / operands.next();
    const Intermediate b = operands.next();
    const long double x = hardware(a.encoding());
    const long double y = hardware(b.encoding());
    operands.keep(a);
    if (!same(floor_of(a).encoding(), encoding_of(std::floor(x)))) {
      ++failures;
      ADD_FAILURE() << "floor " << shown(a.encoding());
    }
    const float stored = store(a);
    const float stored_hw = hardware_store(x);
    if (!(std::bit_cast<uint32_t>(stored) == std::bit_cast<uint32_t>(stored_hw) ||
          (std::isnan(stored) && std::isnan(stored_hw)))) {
      ++failures;
      ADD_FAILURE() << "store " << shown(a.encoding()) << ": " << stored << ", hardware "
                    << stored_hw;
    }
    if ((a < b) != (x < y) || (a == b) != (x == y) || (a <= b) != (x <= y)) {
      ++failures;
      ADD_FAILURE() << "compare " << shown(a.encoding()) << " " << shown(b.encoding());
    }
  }
}

TEST(IntermediateAgainstX87, WorkedExamples) {
  // floor(45.3 x 10) = 452, floor(10 x 45.25 + 0.5) = 453, 53 / 10 stored as 5.3,
  // and 2.42 / 18 x 3600, whose exact value is just above a single midpoint.
  EXPECT_EQ(floor_of(Intermediate(45.3f) * 10.0f).encoding(),
            encoding_of(std::floor(45.3f * 10.0L)));
  EXPECT_EQ(floor_of(Intermediate(10.0f) * 45.25f + 0.5f).encoding(),
            encoding_of(std::floor(10.0L * 45.25f + 0.5f)));
  EXPECT_EQ(store(Intermediate(53.0f) / 10.0f), hardware_store(53.0L / 10.0f));
  EXPECT_EQ(store(Intermediate(2.42f) / 18.0f * 3600.0f),
            hardware_store(static_cast<long double>(2.42f) / 18.0f * 3600.0f));
  EXPECT_EQ(store(Intermediate(2.42f) / 18.0f * 3600.0f), 484.000031f);
}

// ---- The table for the other platforms ---------------------------------

int write_table(const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) {
    std::perror(path);
    return 1;
  }
  std::fprintf(out,
               "# Results of the x86-64 80-bit extended arithmetic, for the intermediate type.\n"
               "# Made by: veltrano_x87_tests --write-table tests/data/intermediate_table.txt\n"
               "# operation, operands, result; extended values as sign+exponent:significand,\n"
               "# singles as their 32 bits, comparisons as 0 or 1.\n");
  constexpr int kRowsPerOperation = 300;
  Operands operands(1);
  const auto row = [&](const char* op, const std::string& a, const std::string& b,
                       const std::string& result) {
    std::fprintf(out, "%s %s %s %s\n", op, a.c_str(), b.c_str(), result.c_str());
  };
  const auto single_bits = [](float f) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<uint32_t>(f));
    return std::string(text);
  };
  for (int i = 0; i < kRowsPerOperation; ++i) {
    const float f = random_single(operands.random());
    const long double hw = f;
    row("single", single_bits(f), "-", shown(encoding_of(hw)));
  }
  for (const Binary& op : kBinary) {
    for (int i = 0; i < kRowsPerOperation; ++i) {
      const Intermediate a = operands.next();
      const Intermediate b = operands.next();
      const long double result = op.theirs(hardware(a.encoding()), hardware(b.encoding()));
      row(op.name, shown(a.encoding()), shown(b.encoding()), shown(encoding_of(result)));
      operands.keep(Intermediate::from_encoding(encoding_of(result)));
    }
  }
  for (int i = 0; i < kRowsPerOperation; ++i) {
    const Intermediate a = operands.next();
    const Intermediate b = operands.next();
    const long double x = hardware(a.encoding());
    const long double y = hardware(b.encoding());
    row("floor", shown(a.encoding()), "-", shown(encoding_of(std::floor(x))));
    row("store", shown(a.encoding()), "-", single_bits(hardware_store(x)));
    row("less", shown(a.encoding()), shown(b.encoding()), x < y ? "1" : "0");
    row("equal", shown(a.encoding()), shown(b.encoding()), x == y ? "1" : "0");
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace veltrano

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--write-table")
    return veltrano::write_table(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
