// A log's bytes as lines: a UTF-8 byte order mark at the start dropped, a line
// ended by LF, CRLF or a lone CR, however the bytes come in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrano {

struct LogLine {
  std::string_view text;  // without its line end; valid until the next call
  uint64_t number;        // from 1, a CRLF counted once
  bool cut;               // longer than kLongestLogLine: only its start is in `text`
};

class LogLines {
 public:
  // A line with a lap time and a timing service's other columns fits many
  // times over; a longer one is no lap's line, and keeping only this much of
  // it keeps memory the same however long it is.
  static constexpr size_t kLongestLogLine = 4096;

  // The next line that ends in `bytes`, which loses what was taken; nullopt
  // when `bytes` ran out first (its rest is kept for the next call).
  std::optional<LogLine> next(std::string_view& bytes);
  // After the last bytes: the last line, when no line end closed it.
  std::optional<LogLine> finish();
  // The lines ended so far: the last one's number.
  uint64_t lines() const { return lines_; }

 private:
  LogLine ended(std::string_view text);
  void keep(std::string_view bytes);

  std::string line_;        // the line so far, up to kLongestLogLine bytes
  bool cut_ = false;        // bytes of the line were dropped
  bool given_out_ = false;  // line_ was the last line given: cleared at the next call
  bool after_cr_ = false;   // the last line ended at a CR: an LF next is its CRLF
  size_t bom_bytes_ = 0;    // bytes of a byte order mark seen at the start so far
  bool at_start_ = true;    // no byte but a byte order mark's yet
  uint64_t lines_ = 0;      // lines ended so far
};

}  // namespace veltrano
