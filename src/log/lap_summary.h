// A session's laps summed up: how many, the best, the mean and the median with
// what each works out to, the spread, and the same for the racing laps.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "calc/calculator_state.h"

namespace veltrano {

// A time in the summary's own form: minutes, a colon, seconds and tenths,
// rounded to the nearest tenth (halves up) with the carry into the minutes,
// every digit of the minutes written: "0:01.0", "2:00.0" for 119.96,
// "-0:45.0". `time` must be finite.
std::string summary_time_text(float time);

class LapSummary {
 public:
  // Out laps, in laps, pit laps and laps under a yellow flag are this much
  // slower than the best, or more; racing laps are within it (in percent).
  static constexpr int kRacingPercent = 107;

  // `values`: the unit system and the one of speed and length the laps go with.
  explicit LapSummary(const CalculatorState& values) : values_(values) {}

  // A lap answered: its time worked out to a speed or length in range. May
  // throw std::bad_alloc for a new distinct time.
  void add(float lap_time);

  // Lines of "name: value", each ended by "\n":
  //   laps: 17
  //   best: 0:45.0 at 60.00 mph
  //   mean: 0:46.2 at 58.44 mph
  //   median: 0:46.0 at 58.70 mph
  //   spread: 0:01.5
  //   racing laps: 15 of 17
  //   racing mean: 0:45.8 at 58.95 mph
  //   racing median: 0:45.9 at 58.82 mph
  // With a speed given, "at" a track length ("at 0.750 miles"), with every
  // digit where the screen's field would show "%". Only the first line when
  // no lap was answered. The racing laps are those no more than 7 % of the
  // best's time slower than the best. The means are the sums of the laps
  // in double precision over their count, and a median of two middle laps
  // halfway between them in double precision, each stored as a single.
  std::string text() const;

 private:
  CalculatorState values_;
  // How many laps took each time: a real log has a few thousand distinct
  // times however many laps, so the exact median costs a few hundred KiB.
  std::unordered_map<float, uint64_t> laps_by_time_;
  uint64_t laps_ = 0;
};

}  // namespace veltrano
