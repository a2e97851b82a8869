// A log's bytes as UTF-8 text, however they come in pieces: UTF-16 with a
// byte order mark (either order), as a spreadsheet's "Unicode text" export
// writes it, decoded; UTF-16 without one told by its NUL bytes, to be refused.
// Anything else passes as it is (a UTF-8 mark is the lines' to drop).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrano {

class LogDecoding {
 public:
  enum class Encoding {
    kUndecided,         // too few bytes yet to tell
    kAsItIs,            // UTF-8, or any other bytes
    kUtf16Little,       // after FF FE
    kUtf16Big,          // after FE FF
    kUtf16WithoutMark,  // a NUL byte every other byte, and no mark: refused
  };

  // The text of the next bytes: `bytes` itself, or what they decode to in
  // `decoded` (whose room is kept from call to call). Nothing once refused.
  std::string_view take(std::string_view bytes, std::string& decoded);
  // After the last bytes: what was held back to tell the encoding, or the
  // half of a character the bytes ended in (as U+FFFD).
  std::string_view finish(std::string& decoded);
  Encoding encoding() const { return encoding_; }

 private:
  // The first bytes tell: a mark, or no NUL, after two; NULs after four.
  static constexpr size_t kBytesThatTell = 4;

  void decide();
  void decode(std::string_view bytes, std::string& decoded);
  void append_code_point(uint32_t code_point, std::string& decoded);

  Encoding encoding_ = Encoding::kUndecided;
  std::string start_;       // the first bytes, held until they tell the encoding
  int odd_byte_ = -1;       // a UTF-16 unit's first byte, waiting for its second
  uint16_t high_half_ = 0;  // a surrogate pair's first unit, waiting for its second
};

}  // namespace veltrano
