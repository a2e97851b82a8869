/*
 * Asks for one number on the question row and writes it straight into the calculator state. The
 * Entry picks both the prompt and the field to fill, while the unit system picks the prompt's
 * wording. The other values stay untouched.
 */
#include "app/value_entry.h"

#include "app/main_screen.h"
#include "console/prompted_input.h"

namespace veltrano {

namespace {

struct Prompt {
  const char* english;
  const char* metric;
};

Prompt prompt_for(Entry entry) {
  switch (entry) {
    case Entry::kLapTime:
      return {"  LAP TIME IN seconds", "  LAP TIME IN seconds"};
    case Entry::kAverageSpeed:
      return {"  AVERAGE SPEED IN mph", "  AVERAGE SPEED IN kph"};
    case Entry::kTrackLength:
      return {"  TRACK LENGTH IN miles", "  TRACK LENGTH IN kilometers"};
    case Entry::kLapTimeIncrement:
      break;
  }
  return {"  LAP TIME INCREMENT IN seconds", "  LAP TIME INCREMENT IN seconds"};
}

// Hands back a reference into the caller's state, so the one assignment in enter_value serves all
// four fields.
float& value_of(CalculatorState& state, Entry entry) {
  switch (entry) {
    case Entry::kLapTime:
      return state.lap_time;
    case Entry::kAverageSpeed:
      return state.average_speed;
    case Entry::kTrackLength:
      return state.track_length;
    case Entry::kLapTimeIncrement:
      break;
  }
  return state.lap_time_increment;
}

}  // namespace

Next enter_value(Console& console, CalculatorState& state, Entry entry) {
  console.screen().set_cursor(kQuestionRow, 1);
  const Prompt prompt = prompt_for(entry);
  // A unit system not yet chosen gets the English wording, as only kMetric selects the other.
  value_of(state, entry) =
      ask_number(console, state.unit_system == kMetric ? prompt.metric : prompt.english);
  return Next::kMainLoop;
}

}  // namespace veltrano
