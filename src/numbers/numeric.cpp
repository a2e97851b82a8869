#include "numbers/numeric.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <utility>

#include "numbers/float_bits.h"

namespace veltrano {

static_assert(std::numeric_limits<float>::is_iec559, "values are IEEE 754 singles");

namespace {

// g++ and clang have it on every 64-bit target and on wasm32.
__extension__ typedef unsigned __int128 Wide;
using Encoding = Intermediate::Encoding;

constexpr int kBias = 16383;
constexpr int kFractionBits = 63;              // below the explicit integer bit
constexpr uint16_t kSpecialExponent = 0x7fff;  // infinities and NaNs
constexpr uint16_t kSignBit = 0x8000;
constexpr uint64_t kIntegerBit = uint64_t{1} << kFractionBits;
constexpr uint64_t kQuietBit = kIntegerBit >> 1;
// The weight of a significand's last bit: 2^(biased exponent - kLastBitOffset)
// for normal values, 2^kSmallestLastBit for subnormal ones.
constexpr int kLastBitOffset = kBias + kFractionBits;
constexpr int kSmallestLastBit = 1 - kLastBitOffset;
// A single's fraction moved to the top of the significand below its integer
// bit, where a NaN's payload goes.
constexpr int kSingleFractionShift = kFractionBits - kSingleFractionBits;
// The NaN that x86-64 gives for an invalid operation (0/0, inf - inf).
constexpr Encoding kDefaultNaN{kSignBit | kSpecialExponent, kIntegerBit | kQuietBit};

int bit_length(Wide v) {
  const auto high = static_cast<uint64_t>(v >> 64);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(v));
}

// v / 2^shift, rounded to nearest with ties to even.
Wide shift_right_rounded(Wide v, int shift) {
  if (shift <= 0) return v;
  if (shift > 128) return 0;  // below half of the last unit
  const Wide kept = shift == 128 ? 0 : v >> shift;
  const Wide rest = shift == 128 ? v : v - (kept << shift);
  const Wide half = Wide{1} << (shift - 1);
  return rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;
}

// A finite nonzero value as significand x 2^exponent, significand normalised
// (top bit set) whatever the encoding, so the operations need no subnormal cases.
struct Unpacked {
  bool negative;
  uint64_t significand;
  int exponent;
};

enum class Kind { kZero, kFinite, kInfinite, kNaN };

Kind kind_of(Encoding e) {
  const int biased = e.sign_exponent & kSpecialExponent;
  if (biased == kSpecialExponent) return e.significand << 1 == 0 ? Kind::kInfinite : Kind::kNaN;
  return e.significand == 0 ? Kind::kZero : Kind::kFinite;
}

bool negative(Encoding e) { return (e.sign_exponent & kSignBit) != 0; }

Unpacked unpack(Encoding e) {
  const int biased = e.sign_exponent & kSpecialExponent;
  if (biased != 0) return {negative(e), e.significand, biased - kLastBitOffset};
  const int shift = std::countl_zero(e.significand);
  return {negative(e), e.significand << shift, kSmallestLastBit - shift};
}

Encoding zero(bool negative) { return {negative ? kSignBit : uint16_t{0}, 0}; }
Encoding infinity(bool negative) {
  return {static_cast<uint16_t>((negative ? kSignBit : 0) | kSpecialExponent), kIntegerBit};
}
Encoding quiet(Encoding nan) { return {nan.sign_exponent, nan.significand | kQuietBit}; }

// A NaN operand is the result, quieted, the first one where both are.
std::optional<Encoding> nan_operand(Encoding a, Encoding b) {
  if (kind_of(a) == Kind::kNaN) return quiet(a);
  if (kind_of(b) == Kind::kNaN) return quiet(b);
  return std::nullopt;
}

// magnitude x 2^exponent, exact, rounded to a 64-bit significand within the
// extended range: subnormal below it, infinite above it.
Encoding round_to_extended(bool negative, Wide magnitude, int exponent) {
  if (magnitude == 0) return zero(negative);
  const int top = exponent + bit_length(magnitude) - 1;  // the value is in [2^top, 2^(top+1))
  if (top > kBias) return infinity(negative);
  int last_bit = std::max(top - kFractionBits, kSmallestLastBit);
  const int shift = last_bit - exponent;
  Wide kept = shift <= 0 ? magnitude << -shift : shift_right_rounded(magnitude, shift);
  if (kept >> 64 != 0) {  // rounded up to the next power of two
    kept >>= 1;
    ++last_bit;
  }
  if (kept == 0) return zero(negative);
  const auto significand = static_cast<uint64_t>(kept);
  const int biased = (significand & kIntegerBit) != 0 ? last_bit + kLastBitOffset : 0;
  if (biased >= kSpecialExponent) return infinity(negative);
  return {static_cast<uint16_t>((negative ? kSignBit : 0) | biased), significand};
}

Encoding add(Encoding a, Encoding b) {
  if (const std::optional<Encoding> nan = nan_operand(a, b)) return *nan;
  const Kind ka = kind_of(a);
  const Kind kb = kind_of(b);
  if (ka == Kind::kInfinite)
    return kb == Kind::kInfinite && negative(a) != negative(b) ? kDefaultNaN : a;
  if (kb == Kind::kInfinite) return b;
  if (ka == Kind::kZero) return kb == Kind::kZero ? zero(negative(a) && negative(b)) : b;
  if (kb == Kind::kZero) return a;

  Unpacked x = unpack(a);
  Unpacked y = unpack(b);
  if (x.exponent < y.exponent) std::swap(x, y);
  // 62 bits of room below the significands; what is shifted out of the
  // smaller one is kept as a sticky last bit, far below the rounding place.
  constexpr int kRoom = 62;
  const Wide big = Wide{x.significand} << kRoom;
  Wide small = Wide{y.significand} << kRoom;
  const int distance = x.exponent - y.exponent;
  if (distance >= 127) {
    small = 1;
  } else if (distance > 0) {
    const bool lost = (small & ((Wide{1} << distance) - 1)) != 0;
    small = (small >> distance) | (lost ? 1 : 0);
  }
  if (x.negative == y.negative)
    return round_to_extended(x.negative, big + small, x.exponent - kRoom);
  if (big == small) return zero(false);  // an exact cancellation is +0
  return big > small ? round_to_extended(x.negative, big - small, x.exponent - kRoom)
                     : round_to_extended(y.negative, small - big, x.exponent - kRoom);
}

Encoding multiply(Encoding a, Encoding b) {
  if (const std::optional<Encoding> nan = nan_operand(a, b)) return *nan;
  const Kind ka = kind_of(a);
  const Kind kb = kind_of(b);
  const bool sign = negative(a) != negative(b);
  if (ka == Kind::kInfinite || kb == Kind::kInfinite)
    return ka == Kind::kZero || kb == Kind::kZero ? kDefaultNaN : infinity(sign);
  if (ka == Kind::kZero || kb == Kind::kZero) return zero(sign);
  const Unpacked x = unpack(a);
  const Unpacked y = unpack(b);
  return round_to_extended(sign, Wide{x.significand} * y.significand, x.exponent + y.exponent);
}

Encoding divide(Encoding a, Encoding b) {
  if (const std::optional<Encoding> nan = nan_operand(a, b)) return *nan;
  const Kind ka = kind_of(a);
  const Kind kb = kind_of(b);
  const bool sign = negative(a) != negative(b);
  if (ka == Kind::kInfinite) return kb == Kind::kInfinite ? kDefaultNaN : infinity(sign);
  if (kb == Kind::kInfinite) return zero(sign);
  if (kb == Kind::kZero) return ka == Kind::kZero ? kDefaultNaN : infinity(sign);
  if (ka == Kind::kZero) return zero(sign);
  const Unpacked x = unpack(a);
  const Unpacked y = unpack(b);
  // The quotient has 64 or 65 bits; two more by long division give the
  // rounding bit in every case, and the remainder becomes a sticky last bit.
  const Wide divisor = y.significand;
  Wide quotient = (Wide{x.significand} << 64) / divisor;
  Wide remainder = (Wide{x.significand} << 64) % divisor;
  for (int i = 0; i < 2; ++i) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
  }
  if (remainder != 0) quotient |= 1;
  return round_to_extended(sign, quotient, x.exponent - y.exponent - 66);
}

}  // namespace

Intermediate::Intermediate(float value) : Intermediate() {
  const SingleParts single = split_single(value);
  if (single.is_special()) {
    *this = from_encoding(
        single.fraction == 0
            ? infinity(single.negative)
            : quiet(Encoding{infinity(single.negative).sign_exponent,
                             kIntegerBit | uint64_t{single.fraction} << kSingleFractionShift}));
    return;
  }
  *this =
      from_encoding(round_to_extended(single.negative, single.significand(), single.exponent()));
}

Intermediate operator+(Intermediate a, Intermediate b) {
  return Intermediate(add(a.encoding(), b.encoding()));
}
Intermediate operator-(Intermediate a, Intermediate b) {
  // A NaN keeps its sign, as the hardware's subtraction keeps it.
  return Intermediate(add(a.encoding(), (b.is_nan() ? b : -b).encoding()));
}
Intermediate operator*(Intermediate a, Intermediate b) {
  return Intermediate(multiply(a.encoding(), b.encoding()));
}
Intermediate operator/(Intermediate a, Intermediate b) {
  return Intermediate(divide(a.encoding(), b.encoding()));
}

bool Intermediate::is_nan() const { return kind_of(encoding()) == Kind::kNaN; }
bool Intermediate::is_infinite() const { return kind_of(encoding()) == Kind::kInfinite; }

bool operator==(Intermediate a, Intermediate b) {
  const Kind ka = kind_of(a.encoding());
  const Kind kb = kind_of(b.encoding());
  if (ka == Kind::kNaN || kb == Kind::kNaN) return false;
  if (ka == Kind::kZero && kb == Kind::kZero) return true;
  return a.encoding() == b.encoding();
}

bool operator<(Intermediate a, Intermediate b) {
  const Kind ka = kind_of(a.encoding());
  const Kind kb = kind_of(b.encoding());
  if (ka == Kind::kNaN || kb == Kind::kNaN) return false;
  if (ka == Kind::kZero && kb == Kind::kZero) return false;
  // Magnitudes order as their encodings without the sign.
  const auto magnitude = [](Encoding e) {
    return Wide{static_cast<uint16_t>(e.sign_exponent & kSpecialExponent)} << 64 | e.significand;
  };
  const bool na = negative(a.encoding()) && ka != Kind::kZero;
  const bool nb = negative(b.encoding()) && kb != Kind::kZero;
  if (na != nb) return na;
  return na ? magnitude(b.encoding()) < magnitude(a.encoding())
            : magnitude(a.encoding()) < magnitude(b.encoding());
}

Intermediate floor_of(Intermediate value) {
  const Encoding e = value.encoding();
  if (kind_of(e) == Kind::kNaN) return Intermediate(quiet(e));
  if (kind_of(e) != Kind::kFinite) return value;
  const Unpacked u = unpack(e);
  if (u.exponent >= 0) return value;  // whole already
  if (u.exponent <= -64)              // below 1 in magnitude
    return u.negative ? Intermediate(-1.0f) : Intermediate(zero(false));
  const int fraction_bits = -u.exponent;
  uint64_t whole = u.significand >> fraction_bits;
  if (whole << fraction_bits == u.significand) return value;
  if (u.negative) ++whole;
  return Intermediate(round_to_extended(u.negative, whole, 0));
}

Intermediate ten_to_the_power(float exponent) {
  const Intermediate as_given(exponent);
  if (as_given.is_nan()) return as_given;
  // 10^4933 is already beyond the extended range.
  constexpr float kLargest = 5000.0f;
  const bool below_one = exponent < 0.0f;
  const float magnitude = below_one ? -exponent : exponent;
  const int times = magnitude < kLargest ? static_cast<int>(magnitude) : static_cast<int>(kLargest);
  Intermediate result(1.0f);
  for (int i = 0; i < times && !result.is_infinite(); ++i) result *= 10.0f;
  return below_one ? Intermediate(1.0f) / result : result;
}

float store(Intermediate value) {
  const Encoding e = value.encoding();
  const bool sign = negative(e);
  switch (kind_of(e)) {
    case Kind::kZero:
      return join_single({sign, 0, 0});
    case Kind::kInfinite:
      return join_single({sign, kSingleSpecialExponent, 0});
    case Kind::kNaN:
      return join_single(
          {sign, kSingleSpecialExponent,
           kSingleQuietBit |
               static_cast<uint32_t>(e.significand >> kSingleFractionShift & kSingleFractionMask)});
    case Kind::kFinite:
      break;
  }
  const Unpacked u = unpack(e);
  const int top = u.exponent + kFractionBits;
  int last_bit = std::max(top - kSingleFractionBits, kSmallestSingleLastBit);
  uint64_t kept = static_cast<uint64_t>(shift_right_rounded(u.significand, last_bit - u.exponent));
  if (kept > (kSingleIntegerBit | kSingleFractionMask)) {  // rounded up to the next power of two
    kept >>= 1;
    ++last_bit;
  }
  const auto significand = static_cast<uint32_t>(kept);
  if ((significand & kSingleIntegerBit) == 0) return join_single({sign, 0, significand});
  const int biased = last_bit + kSingleLastBitOffset;
  if (biased >= static_cast<int>(kSingleSpecialExponent))
    return join_single({sign, kSingleSpecialExponent, 0});
  return join_single({sign, static_cast<uint32_t>(biased), significand & kSingleFractionMask});
}

}  // namespace veltrano
