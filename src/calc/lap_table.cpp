#include "calc/lap_table.h"

#include <limits>

#include "numbers/numeric.h"

namespace veltrano {

LapTable make_lap_table(const CalculatorState& state) {
  LapTable table{};
  // The product reaches the floor unrounded: 45.3 (held below it) gives 452.
  table.base = store(floor_of(Intermediate{state.lap_time} * 10.0f) / 10.0f -
                     Intermediate{state.lap_time_increment} * 3.0f);
  float i = 1.0f;
  for (int column = 0; column < LapTable::kColumns; ++column, i = store(Intermediate{i} + 1.0f)) {
    table.times[column] = store((Intermediate{i} - 1.0f) * Intermediate{state.lap_time_increment} +
                                Intermediate{table.base});
    // A zero time has no speed; the page shows a marker for any speed that is
    // not a finite single.
    table.speeds[column] =
        table.times[column] == 0.0f
            ? std::numeric_limits<float>::quiet_NaN()
            : store(Intermediate{state.track_length} / Intermediate{table.times[column]} * 3600.0f);
  }
  return table;
}

}  // namespace veltrano
