// Any log bytes, with or without --milliseconds, --group and --decimal-comma:
// never a crash, and the same rows and refusals however the bytes come in
// pieces; every row and refusal a whole line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "log/lap_time_log.h"

namespace {

struct Answered {
  std::string rows, refusals;
  bool refused;
};

Answered answer(std::string_view log, size_t piece, veltrano::LapTimeLog::Output output,
                const veltrano::LogFormat& format, const veltrano::CsvStyle& style) {
  veltrano::CalculatorState values;
  values.unit_system = veltrano::kEnglish;
  values.track_length = 0.75f;
  veltrano::LapTimeLog reader(values, format, output, style);
  Answered got;
  for (size_t at = 0; at < log.size(); at += piece)
    reader.take(log.substr(at, piece), got.rows, got.refusals);
  reader.finish(got.rows, got.refusals);
  got.refused = reader.any_refused();
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte: the piece size, the output, and options that change the
  // reading: milliseconds, a summary for each value of the first column, the
  // CSV for a decimal-comma spreadsheet.
  const size_t piece = 1 + (data[0] & 0x0F);
  const auto output = data[0] & 0x80 ? veltrano::LapTimeLog::kSummary : veltrano::LapTimeLog::kCsv;
  veltrano::LogFormat format;
  format.milliseconds = (data[0] & 0x10) != 0;
  if (data[0] & 0x20) format.group = veltrano::column_choice("1");
  veltrano::CsvStyle style;
  style.decimal_comma = (data[0] & 0x40) != 0;
  const std::string_view log(reinterpret_cast<const char*>(data + 1), size - 1);
  const Answered whole = answer(log, log.size() + 1, output, format, style);
  const Answered pieces = answer(log, piece, output, format, style);
  if (whole.rows != pieces.rows || whole.refusals != pieces.refusals ||
      whole.refused != pieces.refused)
    std::abort();
  if ((!whole.rows.empty() && !whole.rows.ends_with('\n')) ||
      (!whole.refusals.empty() && !whole.refusals.ends_with('\n')))
    std::abort();
  if (whole.refused != !whole.refusals.empty()) std::abort();
  return 0;
}
