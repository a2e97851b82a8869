// A log line's fields: its separator found, quotes as comma-separated values have them.
#include "log/log_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

// The choice goes by rank, not by which separator comes first or most often: tab, semicolon,
// comma, then blanks. Ranking the semicolon above the comma lets a;45,3 split into a and 45,3 with
// its decimal comma whole. A doubled quote doesn't close a quoted field, so in the last case only
// the blank after the final quote counts.
TEST(LogFields, SeparatorOfTheFirstLine) {
  const struct {
    const char* line;
    Separator separator;
  } cases[] = {
      {"45", Separator::kNone},
      {"  45 \t", Separator::kNone},  // blanks around the only field separate nothing
      {"lap time", Separator::kBlanks},
      {"a,b", Separator::kComma},
      {"a;b,c", Separator::kSemicolon},  // ";" before ","
      {"a b;c", Separator::kSemicolon},  // before blanks
      {"a\tb;c,d e", Separator::kTab},   // tab first
      {"\"a;b\",c", Separator::kComma},  // inside quotes nothing separates
      {"\"a b\"", Separator::kNone},
      {"\"a\"\"b\" c", Separator::kBlanks},
  };
  for (const auto& c : cases) EXPECT_EQ(separator_of(c.line), c.separator) << c.line;
}

// A separator can be given as its character or as a word. An empty or unknown name yields no value
// at all, which is distinct from Separator::kNone, itself a valid separator for lines of one
// field.
TEST(LogFields, SeparatorNamed) {
  const struct {
    const char* name;
    std::optional<Separator> separator;
  } cases[] = {
      {"tab", Separator::kTab},
      {"\t", Separator::kTab},
      {";", Separator::kSemicolon},
      {"semicolon", Separator::kSemicolon},
      {",", Separator::kComma},
      {"comma", Separator::kComma},
      {"space", Separator::kBlanks},
      {"blank", Separator::kBlanks},
      {" ", Separator::kBlanks},
      {"Tab", std::nullopt},  // spelt in small letters
      {"", std::nullopt},
      {"|", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(separator_named(c.name), c.separator) << c.name;
}

// With a comma, semicolon or tab, each separator outside quotes ends a field, so "a,," has three
// and an empty line has one empty field. Blanks work otherwise: a run of them counts once and
// those at either end make no field.
TEST(LogFields, Split) {
  using F = std::vector<std::string>;
  const struct {
    const char* line;
    Separator separator;
    // A quote opens a quoted field only as the field's first character after blanks, so a"b is
    // plain text. After the closing quote just blanks may come before the separator; anything else
    // is kTextAfterQuote.
    FieldsStatus status;
    F fields;
  } cases[] = {
      {"a,b", Separator::kComma, FieldsStatus::kAccepted, {"a", "b"}},
      {" a , b ", Separator::kComma, FieldsStatus::kAccepted, {"a", "b"}},
      {"a,,", Separator::kComma, FieldsStatus::kAccepted, {"a", "", ""}},
      {"", Separator::kComma, FieldsStatus::kAccepted, {""}},
      {"a b,c", Separator::kComma, FieldsStatus::kAccepted, {"a b", "c"}},  // a blank inside stays
      {"\"a,b\",c", Separator::kComma, FieldsStatus::kAccepted, {"a,b", "c"}},
      {"\"a\"\"b\"", Separator::kComma, FieldsStatus::kAccepted, {"a\"b"}},
      {"\"\"", Separator::kComma, FieldsStatus::kAccepted, {""}},
      {" \"a\" ,b", Separator::kComma, FieldsStatus::kAccepted, {"a", "b"}},
      {"a\"b,c", Separator::kComma, FieldsStatus::kAccepted, {"a\"b", "c"}},  // not a quoted field
      {"\"a", Separator::kComma, FieldsStatus::kQuoteNotClosed, {}},
      {"\"a\"b,c", Separator::kComma, FieldsStatus::kTextAfterQuote, {}},
      {"a;45,3", Separator::kSemicolon, FieldsStatus::kAccepted, {"a", "45,3"}},
      {"a\t b \t", Separator::kTab, FieldsStatus::kAccepted, {"a", "b", ""}},
      {"a b\tc", Separator::kTab, FieldsStatus::kAccepted, {"a b", "c"}},
      {"  a  b\t c ", Separator::kBlanks, FieldsStatus::kAccepted, {"a", "b", "c"}},
      {"\"a b\" c", Separator::kBlanks, FieldsStatus::kAccepted, {"a b", "c"}},
      {"\"a\"b c", Separator::kBlanks, FieldsStatus::kTextAfterQuote, {}},
      {" a b ", Separator::kNone, FieldsStatus::kAccepted, {"a b"}},
      {"a,b", Separator::kNone, FieldsStatus::kAccepted, {"a,b"}},
  };
  // One vector serves all cases and starts with five strings, more than any case yields, so the
  // first one fails if split_fields appends or leaves old entries behind its own.
  std::vector<std::string> fields = {"left", "from", "before", "x", "y"};
  for (const auto& c : cases) {
    EXPECT_EQ(split_fields(c.line, c.separator, fields), c.status) << c.line;
    // What a refused line leaves in fields is not specified here, so callers should look at the
    // status before reading them.
    if (c.status == FieldsStatus::kAccepted) {
      EXPECT_EQ(fields, c.fields) << c.line;
    }
  }
}

}  // namespace
}  // namespace veltrano
