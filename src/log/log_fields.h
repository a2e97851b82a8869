// A log line's fields: split at the log's separator, blanks around a field
// dropped, quotes as comma-separated values have them ("46.1", "a ""b""").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

enum class Separator {
  kNone,  // one field a line: nothing in the first line separates
  kTab,
  kSemicolon,
  kComma,
  kBlanks,  // runs of blanks and tabs
};

// Whether a "," in a lap time is its decimal point: where the separator is
// ";" or a tab, as a decimal-comma spreadsheet writes its text (a comma
// there can be nothing else); where "," separates, it is never one.
constexpr bool takes_decimal_comma(Separator separator) {
  return separator == Separator::kSemicolon || separator == Separator::kTab;
}

// The separator a log's first line shows: tab, ";", ",", blanks, the first of
// them that stands outside quotes, or kNone.
Separator separator_of(std::string_view line);

// The separator --separator names: "tab", ";" or "semicolon", "," or "comma",
// "space" or "blank", or a tab or a blank itself; nullopt for any other.
std::optional<Separator> separator_named(std::string_view name);

enum class FieldsStatus {
  kAccepted,
  kQuoteNotClosed,  // a quoted field runs to the end of the line
  kTextAfterQuote,  // a quoted field's closing quote is followed by more than blanks
};

// Fills `fields` (its strings' capacity kept, for the next line) with the
// fields of `line`.
FieldsStatus split_fields(std::string_view line, Separator separator,
                          std::vector<std::string>& fields);

}  // namespace veltrano
