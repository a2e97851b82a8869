#include "log/lap_summary.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "answers/command_answer.h"
#include "calc/missing_value.h"
#include "numbers/joined.h"

namespace veltrano {

namespace {

__extension__ typedef unsigned __int128 Wide;  // a single's whole value, up to 2^128

std::string digits_of(Wide value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// " at 60.00 mph": what the lap time works out to with the values given, with
// the value panel's decimals and unit and every digit; "" when that is no
// single-precision number.
std::string worked_out_text(CalculatorState state, float lap_time) {
  state.lap_time = lap_time;
  const bool speed = state.average_speed == 0.0f;
  if (calculate_missing_value(state) == MissingValue::kOutOfRange) return "";
  return " at " + value_with_unit_text(state, speed);
}

// Distinct times in order, each with how many laps took it.
using Laps = std::vector<std::pair<float, uint64_t>>;

struct Figures {
  float mean;
  float median;
};

// The mean and median of the first `count` laps of `laps` (a prefix of them).
Figures figures_of(const Laps& laps, uint64_t count) {
  double sum = 0.0;
  uint64_t taken = 0;
  for (const auto& [time, laps_of_time] : laps) {
    if (taken == count) break;
    const uint64_t n = std::min(laps_of_time, count - taken);
    sum += static_cast<double>(n) * time;
    taken += n;
  }
  // The lap at `index` (from 0) in order.
  const auto lap_at = [&laps](uint64_t index) {
    for (const auto& [time, laps_of_time] : laps) {
      if (index < laps_of_time) return time;
      index -= laps_of_time;
    }
    return laps.back().first;
  };
  // An even count has two middle laps: the median is halfway between them.
  const float median =
      count % 2 == 1 ? lap_at(count / 2)
                     : static_cast<float>(
                           (static_cast<double>(lap_at(count / 2 - 1)) + lap_at(count / 2)) / 2.0);
  return {static_cast<float>(sum / static_cast<double>(count)), median};
}

}  // namespace

std::string summary_time_text(float time) {
  const float magnitude = std::fabs(time);
  Wide minutes = 0;
  int tenths = 0;  // of the seconds after the whole minutes
  // Below 2^40 tenths are exact in double precision; a single above it is whole.
  if (magnitude < 0x1p40f) {
    const auto all = static_cast<uint64_t>(std::floor(static_cast<double>(magnitude) * 10.0 + 0.5));
    minutes = all / 600;
    tenths = static_cast<int>(all % 600);
  } else {
    const auto whole = static_cast<Wide>(magnitude);
    minutes = whole / 60;
    tenths = static_cast<int>(whole % 60) * 10;
  }
  const char seconds[] = {static_cast<char>('0' + tenths / 100),
                          static_cast<char>('0' + tenths / 10 % 10), '.',
                          static_cast<char>('0' + tenths % 10)};
  const bool negative = time < 0.0f && (minutes != 0 || tenths != 0);
  return joined(
      {negative ? "-" : "", digits_of(minutes), ":", std::string_view(seconds, sizeof seconds)});
}

void LapSummary::add(float lap_time) {
  ++laps_by_time_[lap_time];
  ++laps_;
}

std::string LapSummary::text() const {
  std::string text = "laps: " + std::to_string(laps_) + "\n";
  if (laps_ == 0) return text;
  Laps laps(laps_by_time_.begin(), laps_by_time_.end());
  std::sort(laps.begin(), laps.end());
  const float best = laps.front().first;
  // Within 7 % of the best: 100 t <= 100 best + 7 |best|, exact in double precision.
  const double racing_bound =
      100.0 * best + (kRacingPercent - 100) * std::fabs(static_cast<double>(best));
  uint64_t racing = 0;
  for (const auto& [time, laps_of_time] : laps)
    if (100.0 * time <= racing_bound) racing += laps_of_time;

  const auto line = [this](const char* name, float lap_time) {
    return joined(
        {name, ": ", summary_time_text(lap_time), worked_out_text(values_, lap_time), "\n"});
  };
  const Figures all = figures_of(laps, laps_);
  text += line("best", best);
  text += line("mean", all.mean);
  text += line("median", all.median);
  // The spread is a time, not a lap: nothing is worked out from it.
  const float spread = laps.back().first - best;
  text +=
      "spread: " +
      (std::isfinite(spread) ? summary_time_text(spread) : "beyond the single-precision range") +
      "\n";
  const Figures racing_figures = figures_of(laps, racing);
  text += joined({"racing laps: ", std::to_string(racing), " of ", std::to_string(laps_), "\n"});
  text += line("racing mean", racing_figures.mean);
  text += line("racing median", racing_figures.median);
  return text;
}

}  // namespace veltrano
