// Any log bytes: never a crash, and the same rows and refusals however the
// bytes come in pieces; every row and refusal a whole line.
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

Answered answer(std::string_view log, size_t piece, veltrano::LapTimeLog::Output output) {
  veltrano::CalculatorState values;
  values.unit_system = veltrano::kEnglish;
  values.track_length = 0.75f;
  veltrano::LapTimeLog reader(values, {}, output);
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
  // The first byte: the piece size and the output.
  const size_t piece = 1 + data[0] % 16;
  const auto output = data[0] & 0x80 ? veltrano::LapTimeLog::kSummary : veltrano::LapTimeLog::kCsv;
  const std::string_view log(reinterpret_cast<const char*>(data + 1), size - 1);
  const Answered whole = answer(log, log.size() + 1, output);
  const Answered pieces = answer(log, piece, output);
  if (whole.rows != pieces.rows || whole.refusals != pieces.refusals ||
      whole.refused != pieces.refused)
    std::abort();
  if ((!whole.rows.empty() && !whole.rows.ends_with('\n')) ||
      (!whole.refusals.empty() && !whole.refusals.ends_with('\n')))
    std::abort();
  if (whole.refused != !whole.refusals.empty()) std::abort();
  return 0;
}
