#include "screen/glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace veltrano {
namespace {

TEST(Glyphs, EveryCodeHasItsOwnGlyphAndBack) {
  std::set<char32_t> seen;
  for (unsigned code = 1; code < 256; ++code) {
    const char32_t glyph = glyph_of(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "two codes show " << static_cast<uint32_t>(glyph);
    EXPECT_EQ(code_of_glyph(glyph), code) << code;
  }
  EXPECT_EQ(glyph_of(0), U' ');
  EXPECT_FALSE(code_of_glyph(U'\u20AC'));  // the euro sign is not on code page 437
}

TEST(Glyphs, SomeWellKnownOnes) {
  EXPECT_EQ(glyph_of(1), U'\u263A');    // smiling face
  EXPECT_EQ(glyph_of(127), U'\u2302');  // house
  EXPECT_EQ(glyph_of(130), U'\u00E9');  // é
  EXPECT_EQ(glyph_of(196), U'\u2500');  // box drawing, light horizontal
  EXPECT_EQ(glyph_of(219), U'\u2588');  // full block
  EXPECT_EQ(glyph_of(227), U'\u03C0');  // pi
  EXPECT_EQ(glyph_of(255), U'\u00A0');  // no-break space
}

TEST(Glyphs, Utf8) {
  std::string text;
  for (const char32_t c : {U'A', U'\u00E9', U'\u263A', U'\U0001F3C1'}) append_utf8(text, c);
  EXPECT_EQ(text, "A\xc3\xa9\xe2\x98\xba\xf0\x9f\x8f\x81");
}

}  // namespace
}  // namespace veltrano
