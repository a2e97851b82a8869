#include "numbers/number_answer.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace veltrano {

namespace {

using Status = NumberStatus;

// Digits beyond these count as zeros; the significand keeps to 64 bits.
constexpr int kSignificantDigits = 19;
// An exponent this large already overflows or vanishes; capping it keeps the
// arithmetic below in range whatever is typed.
constexpr int kExponentCap = 100000;
// 2^128 x (1 - 2^-25): from here on the nearest single lies beyond the largest.
constexpr double kOverflowLimit = 0x1.ffffffp127;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads characters from an answer, with blanks skipped where asked.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void advance() { ++pos_; }
  void skip_blanks() {
    while (peek() == ' ') advance();
  }
  // Takes a "+" or "-" if one stands here; true for "-".
  bool take_sign() {
    const char c = peek();
    if (c != '+' && c != '-') return false;
    advance();
    return c == '-';
  }
  size_t position() const { return pos_; }
  char at(size_t position) const { return position < text_.size() ? text_[position] : '\0'; }
  bool at_end() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A decimal number as read: significant digits as a whole number, times ten
// to the power `scale`.
struct Decimal {
  bool negative = false;
  uint64_t significand = 0;
  int significant_digits = 0;
  int scale = 0;
  int digits_after_point = 0;
  bool any_digit = false;
  bool point = false;
  bool exponent_letter = false;
};

bool is_point(char c, const NumberSyntax& syntax) {
  return c == '.' || (c == ',' && syntax.comma_is_point && !syntax.typed_answer);
}

// The digits of an exponent at `position` (after its letter), as plain
// numbers have them: a sign, then at least one digit.
bool exponent_digits_at(const Reader& in, size_t position) {
  if (in.at(position) == '+' || in.at(position) == '-') ++position;
  return is_digit(in.at(position));
}

Decimal read_decimal(Reader& in, const NumberSyntax& syntax) {
  const bool typed = syntax.typed_answer;
  Decimal d;
  if (typed) d.negative = in.take_sign();
  for (;;) {
    const char c = in.peek();
    if (c == ' ' && typed) {
      in.advance();
    } else if (is_digit(c)) {
      d.any_digit = true;
      if (d.point) ++d.digits_after_point;
      if (d.significant_digits == 0 && c == '0') {
        if (d.point) --d.scale;  // a leading zero only places the point
      } else if (d.significant_digits < kSignificantDigits) {
        d.significand = d.significand * 10 + static_cast<uint64_t>(c - '0');
        ++d.significant_digits;
        if (d.point) --d.scale;
      } else if (!d.point && d.scale < kExponentCap) {
        ++d.scale;  // digits beyond the nineteenth count as zeros
      }
      in.advance();
    } else if (is_point(c, syntax) && (typed || syntax.fraction)) {
      if (d.point) {
        if (d.any_digit || !typed) break;  // "1.2.3" ends before the second point
        in.advance();  // ".." belongs to a typed number and ends it: no exponent follows
        return d;
      }
      d.point = true;
      in.advance();
    } else {
      break;
    }
  }
  const char letter = in.peek();
  if (!typed) {
    // Only an exponent with digits continues a plain number: "45e" stops before the "e".
    if (syntax.exponent && d.any_digit && (letter == 'E' || letter == 'e') &&
        exponent_digits_at(in, in.position() + 1)) {
      d.exponent_letter = true;
      in.advance();
      const bool negative_exponent = in.take_sign();
      int exponent = 0;
      for (; is_digit(in.peek()); in.advance())
        exponent = std::min(exponent * 10 + (in.peek() - '0'), kExponentCap);
      d.scale += negative_exponent ? -exponent : exponent;
    }
    return d;
  }
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    d.exponent_letter = true;
    in.advance();
    in.skip_blanks();
    const bool negative_exponent = in.take_sign();
    int exponent = 0;
    for (;;) {
      const char c = in.peek();
      if (c == ' ') {
        in.advance();
      } else if (is_digit(c)) {
        exponent = std::min(exponent * 10 + (c - '0'), kExponentCap);
        in.advance();
      } else {
        break;
      }
    }
    d.scale += negative_exponent ? -exponent : exponent;
  }
  return d;
}

// The decimal's value times 10^extra_scale as a whole number, if it is one
// and fits 64 bits.
std::optional<uint64_t> whole_value(const Decimal& d, int extra_scale) {
  const int scale = d.scale + extra_scale;
  if (scale < 0) return std::nullopt;
  uint64_t value = d.significand;
  for (int i = 0; i < scale && value != 0; ++i)
    if (__builtin_mul_overflow(value, uint64_t{10}, &value)) return std::nullopt;
  return value;
}

bool whole_in_range(const Decimal& d, uint64_t largest_positive) {
  const std::optional<uint64_t> value = whole_value(d, 0);
  return value && *value <= largest_positive + (d.negative ? 1 : 0);
}

// Correctly rounded to double, then to single.
std::optional<float> decimal_value(const Decimal& d) {
  if (d.significand == 0) return 0.0f;  // '-0' and '-' read positive zero
  // "<significand>e<scale>": fast_float rounds it correctly, to an infinity
  // beyond the double range and to zero below it.
  constexpr int kLongestScale = std::numeric_limits<int>::digits10 + 2;  // a sign and the digits
  char text[kSignificantDigits + 1 + kLongestScale];
  const auto digits =
      static_cast<size_t>(std::to_chars(text, text + kSignificantDigits, d.significand).ptr - text);
  text[digits] = 'e';
  const char* const end = std::to_chars(text + digits + 1, text + sizeof text, d.scale).ptr;
  double value = 0.0;
  fast_float::from_chars(text, end, value);
  if (value >= kOverflowLimit) return std::nullopt;
  const float single = static_cast<float>(value);
  return d.negative ? -single : single;
}

// Which type marks fit the number just read.
struct MarkFits {
  bool integer;       // %
  bool long_integer;  // &
  bool currency;      // @
};

// Takes a type mark standing right at the reading position, if there is one.
NumberAnswer with_type_mark(Reader& in, float value, const MarkFits& fits) {
  bool fit = true;
  switch (in.peek()) {
    case '!':
    case '#':
      break;
    case '%':
      fit = fits.integer;
      break;
    case '&':
      fit = fits.long_integer;
      break;
    case '@':
      fit = fits.currency;
      break;
    default:
      return {Status::kAccepted, value};
  }
  in.advance();
  return fit ? NumberAnswer{Status::kAccepted, value} : NumberAnswer{Status::kTypeMismatch, 0.0f};
}

NumberRead decimal_number(Reader& in, const NumberSyntax& syntax) {
  const size_t start = in.position();
  Decimal d = read_decimal(in, syntax);
  if (!syntax.typed_answer) d.scale += syntax.power_of_ten;  // an exact shift of the point
  NumberRead read;
  read.written = {d.significand, d.scale, d.negative};
  if (!syntax.typed_answer) {
    // A plain number has at least one digit; nothing of the text is read without one.
    if (!d.any_digit) return {NumberStatus::kRedo, 0.0f, start, {}, false};
    const std::optional<float> value = decimal_value(d);
    read.status = value ? Status::kAccepted : Status::kOverflow;
    read.value = value.value_or(0.0f);
    read.end = in.position();
    return read;
  }
  const bool nothing_before_mark = in.position() == start;
  in.skip_blanks();  // blanks may stand before the mark, also after ".."
  const std::optional<float> value = decimal_value(d);
  if (!value) {
    read.status = Status::kOverflow;
    read.end = in.position();
    return read;
  }

  const bool whole = nothing_before_mark || (d.any_digit && !d.point && !d.exponent_letter);
  // Currency: four decimals, +-922337203685477.5807 (a 64-bit count of 1/10000).
  bool currency = !d.exponent_letter && d.digits_after_point <= 4;
  if (currency && d.significand != 0) {
    const std::optional<uint64_t> units = whole_value(d, 4);
    currency = units && *units <= 9223372036854775807ull + (d.negative ? 1 : 0);
  }
  const NumberAnswer marked = with_type_mark(
      in, *value,
      {whole && whole_in_range(d, 32767), whole && whole_in_range(d, 2147483647), currency});
  read.status = marked.status;
  read.value = marked.value;
  read.end = in.position();
  return read;
}

int digit_value(char c, int base) {
  int v = 99;
  if (is_digit(c))
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  return v < base ? v : -1;
}

NumberRead based_number(Reader& in) {
  in.advance();  // '&'
  int base = 8;
  if (in.peek() == 'H' || in.peek() == 'h') {
    base = 16;
    in.advance();
  } else if (in.peek() == 'O' || in.peek() == 'o') {
    in.advance();
  }
  const bool minus = in.take_sign();
  uint64_t digits = 0;
  bool too_wide = false;
  for (int v; (v = digit_value(in.peek(), base)) >= 0; in.advance()) {
    digits = digits * static_cast<uint64_t>(base) + static_cast<uint64_t>(v);
    if (digits > 0xFFFFFFFFu) {
      too_wide = true;
      digits = 0xFFFFFFFFu;  // keep reading the digits, but stay bounded
    }
  }
  if (too_wide || (minus && digits != 0)) return {Status::kOverflow, 0.0f, in.position(), {}, true};
  // Up to FFFF a 16-bit two's complement reading, beyond it a 32-bit one.
  const int64_t reading = digits <= 0xFFFF ? static_cast<int16_t>(digits)
                                           : static_cast<int32_t>(static_cast<uint32_t>(digits));
  // The marks' ranges apply to the digits, before the two's complement reading.
  const NumberAnswer marked = with_type_mark(in, static_cast<float>(reading),
                                             {digits <= 0xFFFF, digits < 0x80000000u, false});
  return {marked.status, marked.value, in.position(), {}, true};
}

}  // namespace

std::string_view number_status_text(NumberStatus status) {
  switch (status) {
    case Status::kOverflow:
      return "Overflow";
    case Status::kTypeMismatch:
      return "Type mismatch";
    case Status::kAccepted:
    case Status::kRedo:
      break;
  }
  return "";
}

NumberRead read_number(std::string_view text, const NumberSyntax& syntax) {
  Reader in(text);
  if (!syntax.typed_answer) return decimal_number(in, syntax);
  in.skip_blanks();
  NumberRead read = in.peek() == '&' ? based_number(in) : decimal_number(in, syntax);
  if (read.status != Status::kAccepted) return read;
  in.skip_blanks();
  read.end = in.position();
  return read;
}

NumberAnswer convert_number(std::string_view answer) {
  const NumberRead read = read_number(answer, kTypedAnswer);
  if (read.status != Status::kAccepted) return {read.status, 0.0f};
  if (read.end != answer.size()) return {Status::kRedo, 0.0f};
  return {read.status, read.value};
}

bool written_below(const NumberRead& number, uint32_t bound) {
  // A hexadecimal or octal number is whole and its single exact up to 2^24.
  if (number.based) return number.value < static_cast<float>(bound);
  Decimal d;
  d.significand = number.written.significand;
  d.scale = number.written.scale;
  if (d.significand == 0) return bound > 0;
  if (number.written.negative) return true;
  if (d.scale >= 0) {
    const std::optional<uint64_t> value = whole_value(d, 0);
    return value && *value < bound;
  }
  // significand x 10^scale < bound, as significand < bound x 10^-scale.
  uint64_t scaled_bound = bound;
  for (int i = 0; i < -d.scale; ++i)
    if (__builtin_mul_overflow(scaled_bound, uint64_t{10}, &scaled_bound)) return true;
  return d.significand < scaled_bound;
}

bool written_below(std::string_view answer, uint32_t bound) {
  return written_below(read_number(answer, kTypedAnswer), bound);
}

}  // namespace veltrano
