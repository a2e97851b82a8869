/*
 * Turns a log's bytes, arriving in pieces of any size, into text: UTF-16 that begins with its mark
 * becomes UTF-8, other text passes through unchanged. The first bytes gather in start_ until
 * decide() settles encoding_, which then holds for the rest of the log. A character cut between
 * two pieces is carried over in odd_byte_ and high_half_, so take() must get the pieces in order,
 * and finish() comes last to give what is still held.
 */
#include "log/log_decoding.h"

#include <algorithm>

namespace veltrano {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;  // what a broken character is read as
constexpr uint16_t kHighHalfFirst = 0xD800, kLowHalfFirst = 0xDC00, kHalvesEnd = 0xE000;

bool is_high_half(uint16_t unit) { return unit >= kHighHalfFirst && unit < kLowHalfFirst; }
bool is_low_half(uint16_t unit) { return unit >= kLowHalfFirst && unit < kHalvesEnd; }

}  // namespace

// May leave the encoding undecided: "L\0" alone fits several cases and waits for more bytes. The
// marks are tested first, since FF FE would also pass as two bytes without a NUL.
void LogDecoding::decide() {
  const auto byte = [this](size_t i) { return static_cast<unsigned char>(start_[i]); };
  if (start_.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    encoding_ = Encoding::kUtf16Little;
    start_.erase(0, 2);
  } else if (start_.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    encoding_ = Encoding::kUtf16Big;
    start_.erase(0, 2);
  } else if (start_.size() >= 2 && byte(0) != 0 && byte(1) != 0) {
    encoding_ = Encoding::kAsItIs;  // no NUL in either of a first character's two bytes
  } else if (start_.size() >= kBytesThatTell) {
    // "L\0a\0" or "\0L\0a": text of one byte a character, each written in two.
    const bool little = byte(0) != 0 && byte(1) == 0 && byte(2) != 0 && byte(3) == 0;
    const bool big = byte(0) == 0 && byte(1) != 0 && byte(2) == 0 && byte(3) != 0;
    encoding_ = little || big ? Encoding::kUtf16WithoutMark : Encoding::kAsItIs;
  }
}

// The view returned points into `bytes` or into `decoded`, so it lasts only as long as they stay
// unchanged.
std::string_view LogDecoding::take(std::string_view bytes, std::string& decoded) {
  decoded.clear();
  if (encoding_ == Encoding::kUndecided) {
    const size_t wanted = kBytesThatTell - start_.size();
    start_.append(bytes.substr(0, wanted));
    bytes.remove_prefix(std::min(wanted, bytes.size()));
    decide();
    if (encoding_ == Encoding::kUndecided) return {};
    if (encoding_ == Encoding::kAsItIs) {
      // The bytes held, then the rest: the one copy, at the start.
      decoded = start_;
      decoded.append(bytes);
      start_.clear();
      return decoded;
    }
    // start_ is left as it is: no text comes out, from this call or a later one.
    if (encoding_ == Encoding::kUtf16WithoutMark) return {};
    // What followed the mark in start_ comes first; the switch below appends the rest of `bytes`
    // to it.
    decode(start_, decoded);
    start_.clear();
  }
  switch (encoding_) {
    case Encoding::kAsItIs:
      return bytes;
    case Encoding::kUtf16Little:
    case Encoding::kUtf16Big:
      decode(bytes, decoded);
      return decoded;
    case Encoding::kUndecided:
    case Encoding::kUtf16WithoutMark:
      break;
  }
  return {};
}

std::string_view LogDecoding::finish(std::string& decoded) {
  decoded.clear();
  if (encoding_ == Encoding::kUndecided) {
    // Too short to be anything but bytes as they are.
    encoding_ = Encoding::kAsItIs;
    decoded.swap(start_);
    return decoded;
  }
  if (encoding_ == Encoding::kUtf16Little || encoding_ == Encoding::kUtf16Big) {
    // A log cut inside a character ends in one replacement, even when a first half and an odd byte
    // are both left.
    if (odd_byte_ >= 0 || high_half_ != 0) append_code_point(kReplacement, decoded);
    odd_byte_ = -1;
    high_half_ = 0;
  }
  return decoded;
}

void LogDecoding::decode(std::string_view bytes, std::string& decoded) {
  const bool little = encoding_ == Encoding::kUtf16Little;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (odd_byte_ < 0) {
      odd_byte_ = byte;
      continue;
    }
    const auto unit = static_cast<uint16_t>(little ? odd_byte_ | byte << 8 : odd_byte_ << 8 | byte);
    odd_byte_ = -1;
    if (high_half_ != 0) {
      const uint16_t high = high_half_;
      high_half_ = 0;
      if (is_low_half(unit)) {
        // Little-endian 3D D8 00 DE gives the units D83D and DE00: 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600.
        append_code_point(0x10000 + ((high - kHighHalfFirst) << 10) + (unit - kLowHalfFirst),
                          decoded);
        continue;
      }
      // The unit that followed is not lost: it goes on below, where it may itself be a first half.
      append_code_point(kReplacement, decoded);  // a first half alone
    }
    if (is_high_half(unit))
      high_half_ = unit;
    else
      append_code_point(is_low_half(unit) ? kReplacement : unit, decoded);
  }
}

// Writes UTF-8, six bits to each byte after the first: 0x20AC becomes E2 82 AC. Halves are not
// checked here; decode() replaces them beforehand.
void LogDecoding::append_code_point(uint32_t code_point, std::string& decoded) {
  const auto put = [&decoded](uint32_t byte) { decoded += static_cast<char>(byte); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | code_point >> 6);
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | code_point >> 12);
    put(0x80 | (code_point >> 6 & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | code_point >> 18);
    put(0x80 | (code_point >> 12 & 0x3F));
    put(0x80 | (code_point >> 6 & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

}  // namespace veltrano
