#include "log/log_columns.h"

#include <algorithm>
#include <array>
#include <span>

#include "log/log_field_reading.h"
#include "numbers/blanks.h"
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

bool is_one_of(std::string_view text, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), text) != names.end();
}

// The names a lap time's column goes by, the first kind before the second.
using Names = std::span<const std::string_view>;
constexpr std::string_view kLapTimeNames[] = {"laptime", "lapduration"};
constexpr std::string_view kTimeNames[] = {"time"};
constexpr std::string_view kLapNumberNames[] = {"lap", "lapnumber", "lapno", "lapnr", "lap#"};
// A row per position or moment, thousands a lap: samples, not lap times.
constexpr std::string_view kSampleNames[] = {"latitude", "longitude",   "lat",
                                             "lon",      "lng",         "distance",
                                             "elapsed",  "elapsedtime", "timestamp"};

enum class TimeUnit { kNone, kSeconds, kMilliseconds, kOther };

TimeUnit unit_named(std::string_view unit) {
  if (unit.empty()) return TimeUnit::kNone;
  constexpr std::string_view kSeconds[] = {"s", "sec", "secs", "second", "seconds"};
  constexpr std::string_view kMilliseconds[] = {"ms", "msec", "msecs", "millisecond",
                                                "milliseconds"};
  if (is_one_of(unit, kSeconds)) return TimeUnit::kSeconds;
  if (is_one_of(unit, kMilliseconds)) return TimeUnit::kMilliseconds;
  // A clock's format, "m:ss.s" or "hh:mm:ss", says seconds and minutes.
  if (unit.find(':') != std::string_view::npos &&
      unit.find_first_not_of("hms:.") == std::string_view::npos)
    return TimeUnit::kSeconds;
  return TimeUnit::kOther;
}

// The unit of a lap time named by one of `names`, "ms" after the name
// included ("LapTimeMs"); nullopt for another name, or a unit that is no
// time's ("Time (UTC)").
std::optional<TimeUnit> lap_time_unit(const HeaderName& header, Names names) {
  for (const std::string_view name : names) {
    if (header.name == name) {
      const TimeUnit unit = unit_named(header.unit);
      if (unit == TimeUnit::kOther) return std::nullopt;
      return unit;
    }
    if (header.unit.empty() && header.name.size() == name.size() + 2 &&
        header.name.starts_with(name) && header.name.ends_with("ms"))
      return TimeUnit::kMilliseconds;
  }
  return std::nullopt;
}

// The first column of `names` whose header name is a lap time's of `kind`.
std::optional<size_t> lap_time_named(const std::vector<HeaderName>& names, Names kind) {
  for (size_t i = 0; i < names.size(); ++i)
    if (lap_time_unit(names[i], kind)) return i;
  return std::nullopt;
}

std::optional<size_t> first_of(const std::vector<HeaderName>& names, Names kind) {
  for (size_t i = 0; i < names.size(); ++i)
    if (is_one_of(names[i].name, kind)) return i;
  return std::nullopt;
}

// The column an option's NAME names: the whole name compared, or, where it
// writes no unit, the name before the header's unit ("Lap time" for "Lap time (s)").
std::optional<size_t> column_named(const std::vector<std::string>& header,
                                   std::string_view wanted) {
  const HeaderName name = header_name(wanted);
  const std::string whole = compared(wanted);
  for (size_t i = 0; i < header.size(); ++i) {
    if (compared(header[i]) == whole) return i;
    if (name.unit.empty() && header_name(header[i]).name == name.name) return i;
  }
  return std::nullopt;
}

// The fields of a line that count: exports end lines with a separator.
size_t counted_fields(const std::vector<std::string>& fields) {
  size_t count = fields.size();
  while (count > 1 && fields[count - 1].empty()) --count;
  return count;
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
  choice.digits = argument;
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

HeaderName header_name(std::string_view field) {
  const std::string_view text = without_blanks_and_tabs_around(field);
  for (const auto& [open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}}) {
    if (!text.ends_with(close)) continue;
    const size_t at = text.rfind(open);
    if (at == std::string_view::npos || at == 0) continue;
    return {compared(text.substr(0, at)), compared(text.substr(at + 1, text.size() - at - 2))};
  }
  return {compared(text), ""};
}

ColumnsReading find_columns(const std::vector<std::string>& first, bool header,
                            const ColumnOptions& options) {
  ColumnsReading reading;
  LogColumns& columns = reading.value;
  columns.count = counted_fields(first);
  std::vector<HeaderName> names;
  if (header) {
    for (const std::string& field : first) names.push_back(header_name(field));
    columns.lap = first_of(names, kLapNumberNames);
    columns.needed = columns.count;
  }
  const auto refuse = [&reading](ColumnsStatus status, const char* option,
                                 const ColumnChoice& choice) -> ColumnsReading& {
    reading.status = status;
    reading.refusal.status = status;
    reading.refusal.option = option;
    reading.refusal.choice = choice;
    return reading;
  };
  // The column an option chooses; nullopt after a refusal.
  const auto chosen = [&](const char* option, const ColumnChoice& choice) -> std::optional<size_t> {
    if (choice.number != 0) {
      if (choice.number > columns.count) {
        refuse(ColumnsStatus::kNumberBeyond, option, choice).refusal.header = header;
        return std::nullopt;
      }
      return choice.number - 1;
    }
    if (!header) {
      refuse(ColumnsStatus::kNameWithoutHeader, option, choice);
      return std::nullopt;
    }
    const std::optional<size_t> column = column_named(first, choice.name);
    if (!column) refuse(ColumnsStatus::kNameNotFound, option, choice);
    return column;
  };

  if (options.lap_time.given()) {
    const std::optional<size_t> column = chosen("--column", options.lap_time);
    if (!column) return reading;
    columns.lap_time = *column;
    columns.needed = std::max(columns.needed, *column + 1);
  } else if (header) {
    std::optional<size_t> column = lap_time_named(names, kLapTimeNames);
    if (!column) {
      if (const std::optional<size_t> sample = first_of(names, kSampleNames)) {
        refuse(ColumnsStatus::kSamples, "", {});
        reading.refusal.sample_column = first[*sample];
        return reading;
      }
      column = lap_time_named(names, kTimeNames);
    }
    if (!column && columns.count == 1 && !columns.lap) column = 0;
    if (!column) return refuse(ColumnsStatus::kNoLapTimeName, "--column", {});
    columns.lap_time = *column;
  } else if (columns.count > 1) {
    return refuse(ColumnsStatus::kSeveralColumns, "--column", {});
  }
  if (header) {
    // The unit its name gives, or that written after any other chosen by --column.
    const HeaderName& name = names[columns.lap_time];
    std::optional<TimeUnit> unit = lap_time_unit(name, kLapTimeNames);
    if (!unit) unit = lap_time_unit(name, kTimeNames);
    if (!unit) unit = unit_named(name.unit);
    columns.milliseconds = unit == TimeUnit::kMilliseconds;
    columns.seconds = unit == TimeUnit::kSeconds;
  }
  if (columns.lap == columns.lap_time) columns.lap.reset();  // --column lap: no number beside
  if (options.where.given()) {
    columns.where = chosen("--where", options.where);
    if (!columns.where) return reading;
    columns.needed = std::max(columns.needed, *columns.where + 1);
  }
  if (options.group.given()) {
    columns.group = chosen("--group", options.group);
    if (!columns.group) return reading;
    columns.needed = std::max(columns.needed, *columns.group + 1);
    // Without a name of its own, a block and a CSV column say what they are.
    if (header && !first[*columns.group].empty()) columns.group_name = first[*columns.group];
  }
  reading.status = ColumnsStatus::kAccepted;
  return reading;
}

std::string columns_status_text(const ColumnsRefusal& refusal) {
  const std::string name = printable_text(refusal.choice.name, kLongestOutsideTextShown);
  const std::string digits = printable_text(refusal.choice.digits, kLongestOutsideTextShown);
  const std::string_view option = refusal.option;
  switch (refusal.status) {
    case ColumnsStatus::kAccepted:
      break;
    case ColumnsStatus::kNoLapTimeName:
      return "the header names no lap time column ('lap time' or 'time'): choose it with "
             "--column";
    case ColumnsStatus::kSeveralColumns:
      return "no header names the lap time among these fields: choose its column with "
             "--column";
    case ColumnsStatus::kNameNotFound:
      return joined({"the header has no column '", name, "' (", option, ")"});
    case ColumnsStatus::kNameWithoutHeader:
      return joined({"there is no header to find '", name, "' in: give ", option, " its number"});
    case ColumnsStatus::kNumberBeyond:
      return refusal.header
                 ? joined({"the header has fewer than ", digits, " columns (", option, ")"})
                 : joined({"the first line has fewer than ", digits, " fields (", option, ")"});
    case ColumnsStatus::kSamples:
      return joined({"the log holds samples, not lap times: a row per moment ('",
                     printable_text(refusal.sample_column, kLongestOutsideTextShown), "')"});
  }
  return "";
}

}  // namespace veltrano
