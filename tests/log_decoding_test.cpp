// A log's bytes as UTF-8 text: UTF-16 with its mark decoded, without one told,
// whatever pieces the bytes come in.
#include "log/log_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

using Encoding = LogDecoding::Encoding;

// The outcome of one full run of a LogDecoding: the returned pieces of text joined in order, and
// the encoding as it stands after the end of the log was told.
struct Decoded {
  std::string text;
  Encoding encoding;
};

// Feeds bytes to a fresh decoder in steps of piece, the last one shorter where they don't divide
// evenly, then calls finish once: ten bytes by 3 go in as 3, 3, 3 and 1. piece must be at least 1,
// or the loop would never advance.
Decoded decoded(const std::string& bytes, size_t piece) {
  LogDecoding decoding;
  std::string buffer;
  Decoded got{"", Encoding::kUndecided};
  for (size_t at = 0; at < bytes.size(); at += piece)
    got.text += decoding.take(std::string_view(bytes).substr(at, piece), buffer);
  // Only now can a half pair or an odd last byte be known to have no continuation, so the
  // replacement character for it can't be complete before this call.
  got.text += decoding.finish(buffer);
  got.encoding = decoding.encoding();
  return got;
}

// Writes the mark FF FE, then each unit low byte first: "a" becomes 61 00. A character past U+FFFF
// is already two units in the string, so U+1F3C1 goes out as D83C DFC1, bytes 3C D8 C1 DF.
std::string little(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text)
    bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  return bytes;
}

// The same with the high byte first: the mark is FE FF, and "a" becomes 00 61.
std::string big(const std::u16string& text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t unit : text)
    bytes += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
  return bytes;
}

// Cases with NULs give their length, as a string built from a bare literal would stop at the first
// NUL.
TEST(LogDecoding, Encodings) {
  const struct {
    std::string bytes;
    std::string text;
    Encoding encoding;
  } cases[] = {
      {"", "", Encoding::kAsItIs},
      {"4", "4", Encoding::kAsItIs},
      {"45\n", "45\n", Encoding::kAsItIs},
      {"\xEF\xBB\xBF"
       "45",
       "\xEF\xBB\xBF"
       "45",
       Encoding::kAsItIs},  // UTF-8's mark: the lines'
      {std::string("45\0\n", 4), std::string("45\0\n", 4), Encoding::kAsItIs},  // a NUL in a field
      {std::string("4\0\n4", 4), std::string("4\0\n4", 4), Encoding::kAsItIs},
      {little(u"Lap\ttime\r\n45"), "Lap\ttime\r\n45", Encoding::kUtf16Little},
      {big(u"Lap\ttime\r\n45"), "Lap\ttime\r\n45", Encoding::kUtf16Big},
      {little(u""), "", Encoding::kUtf16Little},
      {little(u"\u00e9\u2116\U0001F3C1"), "\xC3\xA9\xE2\x84\x96\xF0\x9F\x8F\x81",
       Encoding::kUtf16Little},  // two, three and four bytes
      {little(u"a") + std::string("\x00\xD8"
                                  "b\x00",
                                  4),
       "a\xEF\xBF\xBD"
       "b",
       Encoding::kUtf16Little},  // a half alone...
      {little(u"a") + std::string("\x00\xDC", 2), "a\xEF\xBF\xBD",
       Encoding::kUtf16Little},  // ...either half
      {little(u"a") + std::string("\x00\xD8", 2), "a\xEF\xBF\xBD",
       Encoding::kUtf16Little},                                       // the log ends in one
      {little(u"a") + "b", "a\xEF\xBF\xBD", Encoding::kUtf16Little},  // or in half a unit
      {std::string("L\0a\0p\0", 6), "", Encoding::kUtf16WithoutMark},
      {std::string("\0L\0a\0p", 6), "", Encoding::kUtf16WithoutMark},
  };
  for (const auto& c : cases) {
    // Pieces of 1 split the mark and each unit, 2 keep units whole but split surrogate pairs, 3
    // cut units at shifting places, and 100 takes any case here in one call.
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{100}}) {
      const Decoded got = decoded(c.bytes, piece);
      EXPECT_EQ(got.text, c.text) << c.bytes << " in pieces of " << piece;
      EXPECT_EQ(got.encoding, c.encoding) << c.bytes;
    }
  }
}

TEST(LogDecoding, TextAsItIsIsNotCopied) {
  LogDecoding decoding;
  std::string buffer;
  EXPECT_EQ(decoding.take("Lap time\n", buffer), "Lap time\n");
  const std::string_view next = "45\n";
  // Addresses are compared, since a copy would have equal text. The returned view points into the
  // caller's bytes and is good only as long as they are.
  EXPECT_EQ(decoding.take(next, buffer).data(), next.data());
}

}  // namespace
}  // namespace veltrano
