#include "calc/lap_table.h"

#include <limits>

#include "console/numeric.h"

namespace veltrano {

namespace {
using L = Intermediate;
}  // namespace

LapTable make_lap_table(const CalculatorState& state) {
  LapTable table{};
  // The product reaches the floor unrounded: 45.3 (held below it) gives 452.
  table.base =
      store(floor_of(L{state.lap_time} * 10.0f) / 10.0f - L{state.lap_time_increment} * 3.0f);
  float i = 1.0f;
  for (int column = 0; column < LapTable::kColumns; ++column, i = store(L{i} + 1.0f)) {
    table.times[column] = store((L{i} - 1.0f) * L{state.lap_time_increment} + L{table.base});
    // A zero time has no speed; the page shows a marker for any speed that is
    // not a finite single.
    table.speeds[column] = table.times[column] == 0.0f
                               ? std::numeric_limits<float>::quiet_NaN()
                               : store(L{state.track_length} / L{table.times[column]} * 3600.0f);
  }
  return table;
}

}  // namespace veltrano
