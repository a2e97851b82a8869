// A single's bits and back, and the one way to take a single apart. Through
// memcpy, which every standard library has: Emscripten's lacks std::bit_cast.
#pragma once

#include <cstdint>
#include <cstring>

namespace veltrano {

inline uint32_t bits_of(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float float_of_bits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The single-precision layout: a sign bit, an 8-bit biased exponent and a
// 23-bit fraction, below which normal values carry an implicit integer bit.
constexpr int kSingleFractionBits = 23;
constexpr uint32_t kSingleSignBit = uint32_t{1} << 31;
constexpr uint32_t kSingleSpecialExponent = 0xff;  // infinities and NaNs
constexpr uint32_t kSingleIntegerBit = uint32_t{1} << kSingleFractionBits;
constexpr uint32_t kSingleFractionMask = kSingleIntegerBit - 1;
constexpr uint32_t kSingleQuietBit = kSingleIntegerBit >> 1;  // the top fraction bit of a NaN
constexpr int kSingleBias = 127;
// The weight of a significand's last bit: 2^(biased exponent -
// kSingleLastBitOffset) for normal values, 2^kSmallestSingleLastBit for
// subnormal ones.
constexpr int kSingleLastBitOffset = kSingleBias + kSingleFractionBits;
constexpr int kSmallestSingleLastBit = 1 - kSingleLastBitOffset;

struct SingleParts {
  bool negative;
  uint32_t biased_exponent;  // 0 for zeros and subnormals
  uint32_t fraction;         // the stored bits below the exponent

  bool is_special() const { return biased_exponent == kSingleSpecialExponent; }
  // A finite value is significand() x 2^exponent().
  uint32_t significand() const {
    return biased_exponent == 0 ? fraction : fraction | kSingleIntegerBit;
  }
  int exponent() const {
    return biased_exponent == 0 ? kSmallestSingleLastBit
                                : static_cast<int>(biased_exponent) - kSingleLastBitOffset;
  }
};

inline SingleParts split_single(float value) {
  const uint32_t bits = bits_of(value);
  return {(bits & kSingleSignBit) != 0, bits >> kSingleFractionBits & kSingleSpecialExponent,
          bits & kSingleFractionMask};
}

// The parts must fit their fields.
inline float join_single(SingleParts parts) {
  return float_of_bits((parts.negative ? kSingleSignBit : 0) |
                       parts.biased_exponent << kSingleFractionBits | parts.fraction);
}

}  // namespace veltrano
