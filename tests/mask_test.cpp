/*
 * Pins down how a number is written into a run of '#' positions, and how such runs are found in a
 * mask's text. only_field turns a bare shape into a MaskField, which the FieldText cases hand to
 * field_text together with a value, while the Mask cases look at what parsing yields. Mask::make
 * reports a bad mask through an error text in its result; Mask::fixed throws instead.
 */
#include "numbers/mask.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace veltrano {
namespace {

// Returns the field by value, as the Mask is a temporary that is gone once the return is done. The
// text must hold a field, since fixed throws on one without.
MaskField only_field(const char* text) { return Mask::fixed(text).fields().front(); }

TEST(FieldText, SystemFieldShapes) {
  const MaskField speed = only_field("###.##");
  const MaskField length = only_field("#.###");
  const MaskField increment = only_field("#.##");
  struct Case {
    float value;
    const char* speed;
    const char* length;
    const char* increment;
  };
  // A number too wide for its field is written in full behind a '%': -5 in "#.###" needs six
  // characters for five positions and gives "%-5.000". The zero before the point gives way first,
  // so -0.25 still fits there as "-.250". With five more integer digits than integer positions the
  // exponent form takes over, as for 100000 in "#.###".
  const Case cases[] = {
      {0.0f, "  0.00", "0.000", "0.00"},
      {-0.0f, "  0.00", "0.000", "0.00"},  // negative zero counts as zero
      {0.5f, "  0.50", "0.500", "0.50"},
      {0.25f, "  0.25", "0.250", "0.25"},
      {-0.25f, " -0.25", "-.250", "-.25"},
      {-0.5f, " -0.50", "-.500", "-.50"},
      {5.0f, "  5.00", "5.000", "5.00"},
      {-5.0f, " -5.00", "%-5.000", "%-5.00"},
      {12.5f, " 12.50", "%12.500", "%12.50"},
      {-12.3f, "-12.30", "%-12.300", "%-12.30"},
      {0.125f, "  0.13", "0.125", "0.13"},  // exact half rounds up
      {2.675f, "  2.67", "2.675", "2.67"},  // held below 2.675
      {0.0005f, "  0.00", "0.001", "0.00"},
      {-0.001f, " -0.00", "-.001", "-.00"},  // keeps its sign at zero
      {0.9996f, "  1.00", "1.000", "1.00"},
      {9.9996f, " 10.00", "%10.000", "%10.00"},  // carry makes the overflow
      {99.999f, "100.00", "%99.999", "%100.00"},
      {-99.999f, "%-100.00", "%-99.999", "%-100.00"},
      {999.995f, "999.99", "%999.995", "%999.99"},
      {999.996f, "%1000.00", "%999.996", "%1000.00"},
      {1234.5f, "%1234.50", "%1234.500", "%1234.50"},
      {12345.6f, "%12345.60", "%12345.600", "%12345.60"},
      {99999.9f, "%99999.90", "%99999.898", "%99999.90"},
      {100000.0f, "%100000.00", "%0.100E+06", "%0.10E+06"},
      {123456.7f, "%123456.70", "%0.123E+06", "%0.12E+06"},
      {1234567.1f, "%1234567.13", "%0.123E+07", "%0.12E+07"},
      {9999999.0f, "%9999999.00", "%0.100E+08", "%0.10E+08"},   // excess 4 in "###.##"
      {10000000.0f, "% 10.00E+06", "%0.100E+08", "%0.10E+08"},  // excess 5
      {12345678.0f, "% 12.35E+06", "%0.123E+08", "%0.12E+08"},
      {-12345678.0f, "%-12.35E+06", "%-.123E+08", "%-.12E+08"},
      {99999999.0f, "% 10.00E+07", "%0.100E+09", "%0.10E+09"},  // mantissa carry
      {3.4028235e38f, "% 34.03E+37", "%0.340E+39", "%0.34E+39"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(field_text(c.value, speed), c.speed) << c.value;
    EXPECT_EQ(field_text(c.value, length), c.length) << c.value;
    EXPECT_EQ(field_text(c.value, increment), c.increment) << c.value;
  }
}

TEST(FieldText, OtherFieldShapes) {
  EXPECT_EQ(field_text(0.5f, only_field(".##")), ".50");  // no integer positions
  EXPECT_EQ(field_text(5.0f, only_field(".##")), "%5.00");
  EXPECT_EQ(field_text(42.0f, only_field("###")), " 42");  // no point
  EXPECT_EQ(field_text(7.0f, only_field("##.")), " 7.");   // point with no decimals
  // Six integer digits in one position are an excess of five, hence the exponent form; the
  // mantissa 0.123456 without decimals leaves just "0".
  EXPECT_EQ(field_text(123456.0f, only_field("#")), "%0E+06");
}

TEST(Mask, FindsFields) {
  // The period after "mph" touches no '#', so it stays literal text.
  const Mask mask = Mask::fixed("  AVERAGE SPEED = ###.## mph. done");
  ASSERT_EQ(mask.fields().size(), 1u);
  const MaskField f = mask.fields()[0];
  // Counted from zero: two blanks, 13 characters of "AVERAGE SPEED" and three of " = ".
  EXPECT_EQ(f.start, 18u);
  EXPECT_EQ(f.width, 6u);
  EXPECT_EQ(f.integer_positions, 3);
  EXPECT_EQ(f.decimals, 2);
  EXPECT_TRUE(f.has_point);
  EXPECT_EQ(Mask::fixed("#.#.#").fields().size(), 2u);  // a second point starts a new field
}

TEST(Mask, RefusesInvalidMasks) {
  EXPECT_FALSE(Mask::make("").mask);
  EXPECT_EQ(Mask::make("").error, "mask has no numeric field");
  EXPECT_FALSE(Mask::make("no fields. here").mask);
  EXPECT_TRUE(Mask::make(std::string(24, '#')).mask);  // widest allowed
  // The point counts as a position and the literal "x " does not: 20 + 1 + 4 = 25, one too many.
  const MaskResult wide = Mask::make("x " + std::string(20, '#') + "." + std::string(4, '#'));
  EXPECT_FALSE(wide.mask);
  EXPECT_NE(wide.error.find("25 positions"), std::string::npos);
  EXPECT_THROW(Mask::fixed("plain"), std::logic_error);
}

}  // namespace
}  // namespace veltrano
