#include "log/lap_summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "answers/command_answer.h"
#include "calc/lap_time_text.h"
#include "calc/missing_value.h"
#include "numbers/blanks.h"

namespace veltrano {

namespace {

// A lap time as the value panel shows it, without the blank that lays it out.
std::string lap_text(float lap_time) {
  return std::string(without_blanks_around(lap_time_text(lap_time, 1.0f)));
}

// " at 60.00 mph": what the lap time works out to with the values given, as
// the value panel shows it; "" when that is no single-precision number.
std::string worked_out_text(CalculatorState state, float lap_time) {
  state.lap_time = lap_time;
  const bool speed = state.average_speed == 0.0f;
  if (calculate_missing_value(state) == MissingValue::kOutOfRange) return "";
  return " at " + panel_value_text(state, speed);
}

}  // namespace

std::string LapSummary::sum_up() {
  std::string text = "laps: " + std::to_string(laps_.size()) + "\n";
  if (laps_.empty()) return text;
  std::sort(laps_.begin(), laps_.end());
  const size_t n = laps_.size();
  const double sum = std::accumulate(laps_.begin(), laps_.end(), 0.0);
  const float mean = static_cast<float>(sum / static_cast<double>(n));
  // An even count has two middle laps: the median is halfway between them.
  const float median =
      n % 2 == 1 ? laps_[n / 2]
                 : static_cast<float>((static_cast<double>(laps_[n / 2 - 1]) + laps_[n / 2]) / 2.0);
  const auto line = [this](const char* name, float lap_time) {
    return std::string(name) + ": " + lap_text(lap_time) + worked_out_text(values_, lap_time) +
           "\n";
  };
  text += line("best", laps_.front());
  text += line("mean", mean);
  text += line("median", median);
  // The spread is a time, not a lap: nothing is worked out from it.
  const float spread = laps_.back() - laps_.front();
  text += "spread: " +
          (std::isfinite(spread) ? lap_text(spread) : "beyond the single-precision range") + "\n";
  return text;
}

}  // namespace veltrano
