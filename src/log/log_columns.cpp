#include "log/log_columns.h"

#include <algorithm>

#include "log/log_field_reading.h"
#include "numbers/joined.h"
#include "report/printable_text.h"

namespace veltrano {

namespace {

// A header's name as it is compared: "Lap_Time" and "lap time" are "laptime".
std::string compared(std::string_view name) {
  std::string text;
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '_' || c == '-') continue;
    text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first column whose compared name is `name`.
std::optional<size_t> named(const std::vector<std::string>& header, std::string_view name) {
  for (size_t i = 0; i < header.size(); ++i)
    if (compared(header[i]) == name) return i;
  return std::nullopt;
}

}  // namespace

ColumnChoice column_choice(std::string_view argument) {
  // Past any line's fields, and far from overflowing.
  constexpr size_t kBeyondAnyColumn = 1'000'000'000;
  ColumnChoice choice;
  if (!is_lap_number(argument)) {
    choice.name = argument;
    return choice;
  }
  for (const char c : argument)
    choice.number = std::min(choice.number * 10 + static_cast<size_t>(c - '0'), kBeyondAnyColumn);
  return choice;
}

bool is_header(const std::vector<std::string>& fields, bool decimal_comma) {
  bool letter = false;
  for (const std::string& field : fields) {
    // A number out of range ("1e39", "1:75") is still a number: a lap to refuse.
    if (read_log_lap_time(field, decimal_comma).status != ValueStatus::kNotANumber) return false;
    letter = letter || (!field.empty() && is_letter(field.front()));
  }
  return letter;
}

ColumnsReading find_columns(const std::vector<std::string>& first, bool header,
                            const ColumnChoice& choice) {
  LogColumns columns;
  if (header) {
    columns.lap = named(first, "lap");
    columns.needed = first.size();
  }
  if (choice.number != 0) {
    if (header && choice.number > first.size()) return {ColumnsStatus::kNumberBeyond, {}};
    columns.lap_time = choice.number - 1;
    columns.needed = std::max(columns.needed, choice.number);
  } else if (!choice.name.empty()) {
    if (!header) return {ColumnsStatus::kNameWithoutHeader, {}};
    const std::optional<size_t> column = named(first, compared(choice.name));
    if (!column) return {ColumnsStatus::kNameNotFound, {}};
    columns.lap_time = *column;
  } else if (header) {
    std::optional<size_t> column = named(first, "laptime");
    if (!column) column = named(first, "time");
    if (!column && first.size() == 1 && !columns.lap) column = 0;
    if (!column) return {ColumnsStatus::kNoLapTimeName, {}};
    columns.lap_time = *column;
  } else if (first.size() > 1) {
    return {ColumnsStatus::kSeveralColumns, {}};
  }
  if (columns.lap == columns.lap_time) columns.lap.reset();  // --column lap: no number beside
  return {ColumnsStatus::kAccepted, columns};
}

std::string columns_status_text(ColumnsStatus status, const ColumnChoice& choice) {
  const std::string name = printable_text(choice.name, kLongestOutsideTextShown);
  switch (status) {
    case ColumnsStatus::kAccepted:
      break;
    case ColumnsStatus::kNoLapTimeName:
      return "the header names no lap time column ('lap time' or 'time'): choose it with "
             "--column";
    case ColumnsStatus::kSeveralColumns:
      return "no header names the lap time among these fields: choose its column with "
             "--column";
    case ColumnsStatus::kNameNotFound:
      return joined({"the header has no column '", name, "' (--column)"});
    case ColumnsStatus::kNameWithoutHeader:
      return joined({"there is no header to find '", name, "' in: give --column its number"});
    case ColumnsStatus::kNumberBeyond:
      return joined(
          {"the header has fewer than ", std::to_string(choice.number), " columns (--column)"});
  }
  return "";
}

}  // namespace veltrano
