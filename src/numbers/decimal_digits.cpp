#include "numbers/decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "numbers/float_bits.h"

namespace veltrano {

namespace {

// The exact value of a single is its significand times a power of two: a
// whole number N times 10^-k (2^-k = 5^k / 10^k), at most 112 digits long.
// N is kept in base 10^9, so its digits come out without any division of a
// long number.
constexpr uint32_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr int kMaxLimbs = 13;  // 2^24 x 5^149 < 10^112
// Powers of two and five that ExactWhole::multiply takes at once (below 2^32).
constexpr int kTwoPowerStep = 29;
constexpr int kFivePowerStep = 13;  // 5^13, the largest in kFivePowers

constexpr int kKept = DecimalDigits::kMostDigits;

class ExactWhole {
 public:
  explicit ExactWhole(uint32_t value) : limbs_{value}, count_(1) {}  // value below 10^9

  void multiply(uint32_t factor) {  // factor below 2^32
    uint64_t carry = 0;
    for (int i = 0; i < count_; ++i) {
      const uint64_t product = uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<uint32_t>(product % kLimbBase);
      carry = product / kLimbBase;
    }
    while (carry != 0) {
      limbs_[count_++] = static_cast<uint32_t>(carry % kLimbBase);
      carry /= kLimbBase;
    }
  }

  // Writes the decimal digits, most significant first; returns their count.
  int write(char* out) const {
    char* p = out;
    uint32_t top = limbs_[count_ - 1];
    char reversed[kLimbDigits];
    int n = 0;
    do {
      reversed[n++] = static_cast<char>('0' + top % 10);
      top /= 10;
    } while (top != 0);
    while (n > 0) *p++ = reversed[--n];
    for (int i = count_ - 2; i >= 0; --i) {
      uint32_t limb = limbs_[i];
      for (int d = kLimbDigits - 1; d >= 0; --d) {
        p[d] = static_cast<char>('0' + limb % 10);
        limb /= 10;
      }
      p += kLimbDigits;
    }
    return static_cast<int>(p - out);
  }

 private:
  uint32_t limbs_[kMaxLimbs];
  int count_;
};

// Every single from 2^-17 up (a last bit of 2^-40 or more) is a whole number
// below 2^128 times 10^-k: its significand times 5^k, or shifted left. Its
// sixteen digits come from that one number, by a division by a power of ten,
// not from a long number written out in full.
constexpr int kMostFivesInOne = 40;        // 2^24 x 5^40 < 2^117
constexpr int kMostShiftInOne = 128 - 24;  // below 2^24 x 2^104 = 2^128: every single from 1 up
__extension__ typedef unsigned __int128 Whole128;

constexpr Whole128 power_of(int base, int n) {
  Whole128 p = 1;
  for (int i = 0; i < n; ++i) p *= static_cast<Whole128>(base);
  return p;
}

template <int kBase, int kCount>
constexpr std::array<Whole128, kCount> powers() {
  std::array<Whole128, kCount> table{};
  for (int i = 0; i < kCount; ++i) table[static_cast<size_t>(i)] = power_of(kBase, i);
  return table;
}

constexpr auto kFives = powers<5, kMostFivesInOne + 1>();
constexpr int kWholeDigits = 39;  // 2^128 has 39 digits
constexpr auto kTens = powers<10, kWholeDigits>();

// "00" to "99".
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The digits of `value`, below 10^8, into `out`, `count` of them (at most 8),
// leading zeros too: two at a time.
void write_digits(uint32_t value, int count, char* out) {
  int i = count;
  for (; i >= 2; i -= 2) {
    const size_t pair = static_cast<size_t>(value % 100) * 2;
    out[i - 2] = kDigitPairs[pair];
    out[i - 1] = kDigitPairs[pair + 1];
    value /= 100;
  }
  if (i == 1) out[0] = static_cast<char>('0' + value % 10);
}

// The same of a value below 10^16, up to 16 digits: in two halves of eight,
// each worked in 32 bits.
void write_digits(uint64_t value, int count, char* out) {
  constexpr uint64_t kHalf = 100'000'000;
  if (count <= 8) return write_digits(static_cast<uint32_t>(value), count, out);
  write_digits(static_cast<uint32_t>(value / kHalf), count - 8, out);
  write_digits(static_cast<uint32_t>(value % kHalf), 8, out + count - 8);
}

// `whole` x 10^-places: the same digits as the long way below, rounded alike.
DecimalDigits digits_of_whole(Whole128 whole, int places) {
  DecimalDigits out{};
  // The digit count from the bit count, then made exact.
  const int bits = 128 - (static_cast<uint64_t>(whole >> 64) != 0
                              ? std::countl_zero(static_cast<uint64_t>(whole >> 64))
                              : 64 + std::countl_zero(static_cast<uint64_t>(whole)));
  int length = std::max(bits * 1233 / 4096 - 1, 0);  // 1233/4096 just under log10(2)
  while (length < kWholeDigits && whole >= kTens[static_cast<size_t>(length)]) ++length;
  out.exponent = length - places;
  uint64_t kept = 0;
  if (length <= kKept) {
    kept = static_cast<uint64_t>(whole);
    write_digits(kept, length, out.digits);
    std::fill(out.digits + length, out.digits + kKept, '0');
  } else {
    // Sixteen digits, to nearest with ties to even.
    const Whole128 unit = kTens[static_cast<size_t>(length - kKept)];
    const Whole128 rest = whole % unit;
    kept = static_cast<uint64_t>(whole / unit);
    const Whole128 half = unit / 2;
    if (rest > half || (rest == half && kept % 2 != 0)) ++kept;
    if (kept == static_cast<uint64_t>(kTens[kKept])) {
      kept /= 10;
      ++out.exponent;
    }
    write_digits(kept, kKept, out.digits);
  }
  int count = kKept;
  while (count > 1 && out.digits[count - 1] == '0') --count;
  out.digits[count] = '\0';
  out.count = count;
  return out;
}

}  // namespace

DecimalDigits sixteen_digits(float value) {
  DecimalDigits out{};
  const SingleParts single = split_single(value);
  if (single.significand() == 0) {
    out.digits[0] = '0';
    out.count = 1;
    out.exponent = 1;
    return out;
  }
  const int power = single.exponent();
  if (power >= -kMostFivesInOne && power < 0)
    return digits_of_whole(single.significand() * kFives[static_cast<size_t>(-power)], -power);
  if (power >= 0 && power <= kMostShiftInOne)
    return digits_of_whole(Whole128{single.significand()} << power, 0);
  ExactWhole whole(single.significand());
  const int power_of_two = single.exponent();
  int places_after_point = 0;
  if (power_of_two >= 0) {
    for (int left = power_of_two; left > 0; left -= kTwoPowerStep)
      whole.multiply(uint32_t{1} << std::min(left, kTwoPowerStep));
  } else {
    constexpr uint32_t kFivePowers[] = {1,       5,        25,        125,       625,
                                        3125,    15625,    78125,     390625,    1953125,
                                        9765625, 48828125, 244140625, 1220703125};
    places_after_point = -power_of_two;
    for (int left = places_after_point; left > 0; left -= kFivePowerStep)
      whole.multiply(kFivePowers[std::min(left, kFivePowerStep)]);
  }

  char text[kMaxLimbs * kLimbDigits];
  const int length = whole.write(text);
  out.exponent = length - places_after_point;
  std::copy_n(text, std::min(length, kKept), out.digits);
  std::fill(out.digits + std::min(length, kKept), out.digits + kKept, '0');
  // Sixteen digits, to nearest with ties to even.
  if (length > kKept) {
    const char first_cut = text[kKept];
    const bool rest = std::any_of(text + kKept + 1, text + length, [](char c) { return c != '0'; });
    const bool odd = (out.digits[kKept - 1] - '0') % 2 != 0;
    if (first_cut > '5' || (first_cut == '5' && (rest || odd))) {
      int i = kKept - 1;
      while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
      if (i >= 0) {
        ++out.digits[i];
      } else {
        out.digits[0] = '1';  // the rest are zeros already
        ++out.exponent;
      }
    }
  }
  int count = kKept;
  while (count > 1 && out.digits[count - 1] == '0') --count;
  out.digits[count] = '\0';
  out.count = count;
  return out;
}

}  // namespace veltrano
