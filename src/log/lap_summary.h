// A session's laps summed up: how many, the best, the mean and the median with
// what each works out to, and the spread, as the screen writes them.
#pragma once

#include <string>
#include <vector>

#include "calc/calculator_state.h"

namespace veltrano {

class LapSummary {
 public:
  // `values`: the unit system and the one of speed and length the laps go with.
  explicit LapSummary(const CalculatorState& values) : values_(values) {}

  // A lap answered: its time worked out to a speed or length in range.
  void add(float lap_time) { laps_.push_back(lap_time); }

  // After the last lap: the laps put in order, then one line each, ended by "\n":
  //   laps: 3
  //   best: 0:45.0 at 60.00 mph
  //   mean: 0:46.2 at 58.44 mph
  //   median: 0:46.0 at 58.70 mph
  //   spread: 0:01.5
  // With a speed given, "at" a track length ("at 0.750 miles"). Only the first
  // line when no lap was answered. The mean and a median of two middle laps
  // are worked out in double precision and stored as a single.
  std::string sum_up();

 private:
  CalculatorState values_;
  // Every lap's time: the median needs them all (four bytes a lap).
  std::vector<float> laps_;
};

}  // namespace veltrano
