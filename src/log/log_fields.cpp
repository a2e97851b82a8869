/*
 * Finds which separator a log uses, from a line's own characters or from a name, and cuts lines
 * into fields with it. The splitter makes one pass over the line, moving a single position through
 * blanks, quoted text and separators, and writes each field into a string the caller's vector
 * already holds where there is one. Nothing is kept between calls, so the caller passes the
 * separator with each line.
 */
#include "log/log_fields.h"

#include <array>
#include <utility>

#include "numbers/blanks.h"

namespace veltrano {

namespace {

bool separates(char c, Separator separator) {
  switch (separator) {
    case Separator::kTab:
      return c == '\t';
    case Separator::kSemicolon:
      return c == ';';
    case Separator::kComma:
      return c == ',';
    case Separator::kBlanks:
      return is_blank_or_tab(c);
    case Separator::kNone:
      break;
  }
  return false;
}

// Blanks around a field are layout, not part of it (a tab too, where it does
// not separate).
bool is_layout(char c, Separator separator) {
  return is_blank_or_tab(c) && !separates(c, separator);
}

}  // namespace

Separator separator_of(std::string_view line) {
  // Tabs and blanks before the first field and after the last separate nothing.
  line = without_blanks_and_tabs_around(line);
  constexpr std::array<std::pair<char, Separator>, 4> kPreferred = {{
      {'\t', Separator::kTab},
      {';', Separator::kSemicolon},
      {',', Separator::kComma},
      {' ', Separator::kBlanks},
  }};
  // What was seen is noted first and chosen after, so rank decides and not position: "Lap 1,5;x"
  // holds a blank, a comma and a semicolon, and gives kSemicolon.
  std::array<bool, kPreferred.size()> seen{};
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    for (size_t i = 0; i < kPreferred.size(); ++i) seen[i] = seen[i] || c == kPreferred[i].first;
  }
  for (size_t i = 0; i < kPreferred.size(); ++i)
    if (seen[i]) return kPreferred[i].second;
  return Separator::kNone;
}

std::optional<Separator> separator_named(std::string_view name) {
  constexpr std::pair<std::string_view, Separator> kNames[] = {
      {"tab", Separator::kTab},      {"\t", Separator::kTab},
      {";", Separator::kSemicolon},  {"semicolon", Separator::kSemicolon},
      {",", Separator::kComma},      {"comma", Separator::kComma},
      {"space", Separator::kBlanks}, {"blank", Separator::kBlanks},
      {" ", Separator::kBlanks},
  };
  for (const auto& [spelling, separator] : kNames)
    if (name == spelling) return separator;
  return std::nullopt;
}

FieldsStatus split_fields(std::string_view line, Separator separator,
                          std::vector<std::string>& fields) {
  // Without this, a trailing blank would add an empty last field, and the loop below that skips a
  // run of blanks could read past the line's end.
  if (separator == Separator::kBlanks) line = without_blanks_and_tabs_around(line);
  size_t count = 0;
  size_t at = 0;
  const auto skip_layout = [&] {
    while (at < line.size() && is_layout(line[at], separator)) ++at;
  };
  for (;;) {
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    skip_layout();
    if (at < line.size() && line[at] == '"') {
      for (++at;;) {
        const size_t quote = line.find('"', at);
        if (quote == std::string_view::npos) {
          fields.resize(count);
          return FieldsStatus::kQuoteNotClosed;
        }
        field.append(line.substr(at, quote - at));
        at = quote + 1;
        if (at == line.size() || line[at] != '"') break;
        field += '"';  // a doubled quote is one
        ++at;
      }
      skip_layout();
      if (at < line.size() && !separates(line[at], separator)) {
        fields.resize(count);
        return FieldsStatus::kTextAfterQuote;
      }
    } else {
      // A quote that is not the field's first character stays as text.
      const size_t start = at;
      while (at < line.size() && !separates(line[at], separator)) ++at;
      size_t end = at;
      while (end > start && is_layout(line[end - 1], separator)) --end;
      field.append(line.substr(start, end - start));
    }
    // A separator that ends the line does not stop the loop here, so one more, empty field
    // follows: "1,2," gives three fields, and an empty line gives one.
    if (at == line.size()) break;
    ++at;  // the separator; the rest of a run of blanks
    if (separator == Separator::kBlanks)
      while (is_blank_or_tab(line[at])) ++at;  // the line ends in no blank
  }
  // Strings left over from an earlier line with more fields go here.
  fields.resize(count);
  return FieldsStatus::kAccepted;
}

}  // namespace veltrano
