#include "console/decimal_digits.h"

#include <algorithm>
#include <cstdint>

#include "console/float_bits.h"

namespace veltrano {

namespace {

// The exact value of a single is its significand times a power of two: a
// whole number N times 10^-k (2^-k = 5^k / 10^k), at most 112 digits long.
// N is kept in base 10^9, so its digits come out without any division of a
// long number.
constexpr uint32_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr int kMaxLimbs = 13;  // 2^24 x 5^149 < 10^112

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
  const uint32_t bits = bits_of(value);
  const int biased = static_cast<int>(bits >> 23 & 0xff);
  const uint32_t fraction = bits & 0x7fffff;
  if (biased == 0 && fraction == 0) {
    out.digits[0] = '0';
    out.count = 1;
    out.exponent = 1;
    return out;
  }
  ExactWhole whole(biased == 0 ? fraction : fraction | 0x800000);
  const int power_of_two = biased == 0 ? -149 : biased - 150;
  int places_after_point = 0;
  if (power_of_two >= 0) {
    for (int left = power_of_two; left > 0; left -= 29)
      whole.multiply(uint32_t{1} << std::min(left, 29));
  } else {
    constexpr uint32_t kFivePowers[] = {1,       5,        25,        125,       625,
                                        3125,    15625,    78125,     390625,    1953125,
                                        9765625, 48828125, 244140625, 1220703125};
    places_after_point = -power_of_two;
    for (int left = places_after_point; left > 0; left -= 13)
      whole.multiply(kFivePowers[std::min(left, 13)]);
  }

  char text[kMaxLimbs * kLimbDigits];
  const int length = whole.write(text);
  out.exponent = length - places_after_point;
  std::copy_n(text, std::min(length, 16), out.digits);
  std::fill(out.digits + std::min(length, 16), out.digits + 16, '0');
  // Sixteen digits, to nearest with ties to even.
  if (length > 16) {
    const char first_cut = text[16];
    const bool rest = std::any_of(text + 17, text + length, [](char c) { return c != '0'; });
    const bool odd = (out.digits[15] - '0') % 2 != 0;
    if (first_cut > '5' || (first_cut == '5' && (rest || odd))) {
      int i = 15;
      while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
      if (i >= 0) {
        ++out.digits[i];
      } else {
        out.digits[0] = '1';  // the rest are zeros already
        ++out.exponent;
      }
    }
  }
  int count = 16;
  while (count > 1 && out.digits[count - 1] == '0') --count;
  out.digits[count] = '\0';
  out.count = count;
  return out;
}

}  // namespace veltrano
