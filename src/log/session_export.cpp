#include "log/session_export.h"

#include <string_view>

#include "log/log_columns.h"
#include "numbers/blanks.h"

namespace veltrano {

namespace {

// A row's name as a header's is compared: "Segment Times" is "segmenttimes".
bool names(std::string_view field, std::string_view name) {
  const HeaderName header = header_name(field);
  return header.unit.empty() && header.name == name;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "Lap 2 - 1:59.814": the lap's number and its time; nullopt for any other segment ("Session").
std::optional<SessionExport::Lap> segment_lap(std::string_view segment) {
  std::string_view text = without_blanks_around(segment);
  if (text.size() < 3 || !names(text.substr(0, 3), "lap")) return std::nullopt;
  text = without_leading_blanks(text.substr(3));
  size_t digits = 0;
  while (digits < text.size() && is_digit(text[digits])) ++digits;
  if (digits == 0) return std::nullopt;
  SessionExport::Lap lap{std::string(text.substr(0, digits)), ""};
  text = without_leading_blanks(text.substr(digits));
  if (!text.starts_with('-')) return std::nullopt;
  lap.time = without_blanks_around(text.substr(1));
  if (lap.time.empty()) return std::nullopt;
  return lap;
}

}  // namespace

bool SessionExport::starts(const std::vector<std::string>& fields) {
  return fields.size() >= 2 && names(fields[0], "format");
}

void SessionExport::take(const std::vector<std::string>& fields, std::vector<Lap>& laps) {
  laps.clear();
  if (ended_ || fields.empty()) return;
  if (names(fields[0], "segment") && fields.size() >= 2) {
    segment_lap_ = segment_lap(fields[1]);
  } else if (names(fields[0], "segmenttimes")) {
    segment_times_ = true;
    // An export ends its rows with a separator: empty fields are no laps.
    size_t count = fields.size();
    while (count > 1 && fields[count - 1].empty()) --count;
    for (size_t i = 1; i < count; ++i) laps.push_back({std::to_string(i), fields[i]});
  }
}

void SessionExport::end(std::vector<Lap>& laps) {
  laps.clear();
  if (ended_) return;
  ended_ = true;
  if (!segment_times_ && segment_lap_) laps.push_back(*segment_lap_);
}

}  // namespace veltrano
