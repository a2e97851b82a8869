#include "log/log_lines.h"

#include <algorithm>

namespace veltrano {

namespace {

// What a spreadsheet writes first in a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<LogLine> LogLines::next(std::string_view& bytes) {
  if (given_out_) {
    line_.clear();  // keeps its capacity
    given_out_ = false;
  }
  while (at_start_ && !bytes.empty()) {
    if (bytes.front() != kByteOrderMark[bom_bytes_]) {
      // Not a byte order mark after all: what looked like its start is text.
      line_.assign(kByteOrderMark.substr(0, bom_bytes_));
      at_start_ = false;
      break;
    }
    bytes.remove_prefix(1);
    if (++bom_bytes_ == kByteOrderMark.size()) at_start_ = false;
  }
  if (after_cr_ && !bytes.empty()) {
    after_cr_ = false;
    if (bytes.front() == '\n') bytes.remove_prefix(1);
  }
  // The first CR or LF, by a plain scan (find_first_of looks each byte up in
  // the set of two, a call for each).
  const auto newline =
      std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
  const size_t end = newline == bytes.end() ? std::string_view::npos
                                            : static_cast<size_t>(newline - bytes.begin());
  if (end == std::string_view::npos) {
    keep(bytes);
    bytes = {};
    return std::nullopt;
  }
  const std::string_view rest = bytes.substr(0, end);
  const bool cr = bytes[end] == '\r';
  bytes.remove_prefix(end + 1);
  // A CR ends its line at once, so that a live log's line is answered when
  // its CR comes, not when the next byte does; an LF in the next piece is
  // then dropped as the CRLF's.
  if (cr) {
    if (bytes.empty())
      after_cr_ = true;
    else if (bytes.front() == '\n')
      bytes.remove_prefix(1);
  }
  if (line_.empty() && !cut_ && rest.size() <= kLongestLogLine) return ended(rest);  // no copy
  keep(rest);
  return ended(line_);
}

std::optional<LogLine> LogLines::finish() {
  if (given_out_) {
    line_.clear();
    given_out_ = false;
  }
  if (at_start_ && bom_bytes_ > 0) line_.assign(kByteOrderMark.substr(0, bom_bytes_));
  at_start_ = false;
  if (line_.empty() && !cut_) return std::nullopt;
  return ended(line_);
}

void LogLines::keep(std::string_view bytes) {
  const size_t room = kLongestLogLine - line_.size();
  line_.append(bytes.substr(0, room));
  cut_ = cut_ || bytes.size() > room;
}

LogLine LogLines::ended(std::string_view text) {
  at_start_ = false;
  const LogLine line{text, ++lines_, cut_};
  cut_ = false;
  given_out_ = true;
  return line;
}

}  // namespace veltrano
