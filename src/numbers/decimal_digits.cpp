#include "numbers/decimal_digits.h"

#include <algorithm>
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
