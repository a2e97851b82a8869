#include "answers/command_answer.h"

#include <algorithm>
#include <cmath>

#include "app/main_screen.h"
#include "app/table_page.h"
#include "calc/lap_table.h"
#include "calc/missing_value.h"
#include "numbers/blanks.h"
#include "numbers/joined.h"
#include "numbers/mask.h"
#include "numbers/spreadsheet_number.h"
#include "screen/screen.h"

namespace veltrano {

namespace {

// Rows `first` to `last` as a terminal shows them: without their trailing blanks.
std::string rows_of(const Screen& screen, int first, int last) {
  std::string text;
  for (int row = first; row <= last; ++row) {
    text += without_trailing_blanks(screen.row_text(row));
    text += '\n';
  }
  return text;
}

}  // namespace

std::string unit_word(const Mask& mask) {
  const MaskField& field = mask.fields().back();
  return std::string(
      without_blanks_around(std::string_view(mask.text()).substr(field.start + field.width)));
}

std::string CsvStyle::numbers(std::string row) const {
  // A row of numbers holds no point but theirs.
  if (decimal_comma) std::replace(row.begin(), row.end(), '.', ',');
  return row;
}

// Every field a number a spreadsheet can add: the lap time in seconds, the
// speed and the length with the decimals the screen shows; the units in the header.
std::string csv_value_header(int16_t unit_system, const CsvStyle& style) {
  const PanelMasks& masks = *panel_masks(unit_system);
  const std::string_view separator = style.separator();
  return joined({"lap time (s)", separator, "average speed (", unit_word(masks.speed), ")",
                 separator, "track length (", unit_word(masks.length), ")\n"});
}

std::string csv_value_row(const CalculatorState& state, const CsvStyle& style) {
  const PanelMasks& masks = *panel_masks(state.unit_system);
  const std::string_view separator = style.separator();
  return style.numbers(
      joined({spreadsheet_number(state.lap_time), separator,
              spreadsheet_number(state.average_speed, masks.speed.fields().front()), separator,
              spreadsheet_number(state.track_length, masks.length.fields().front()), "\n"}));
}

namespace {

// What the table page shows as its marker (the speed of a time of 0, a value
// beyond the singles) is an empty field: a spreadsheet leaves it out of a sum
// or a mean, where a 0 would count.
std::string csv_table_time(float time) {
  return std::isfinite(time) ? spreadsheet_number(time) : "";
}

std::string csv_table_speed(float speed, int column) {
  return std::isfinite(speed) ? spreadsheet_number(speed, table_field(column)) : "";
}

std::string csv_table(const CalculatorState& state, const CsvStyle& style) {
  const PanelMasks& masks = *panel_masks(state.unit_system);
  const std::string_view separator = style.separator();
  std::string text =
      joined({"lap time (s)", separator, "average speed (", unit_word(masks.speed), ")\n"});
  const LapTable table = make_lap_table(state);
  for (int column = 0; column < LapTable::kColumns; ++column) {
    const auto i = static_cast<size_t>(column);
    text += style.numbers(joined({csv_table_time(table.times[i]), separator,
                                  csv_table_speed(table.speeds[i], column), "\n"}));
  }
  return text;
}

// The value that key 6 works out: the first that is 0, in the order it tests them.
const char* missing_value_name(const CalculatorState& state) {
  if (state.lap_time == 0.0f) return "a lap time";
  if (state.average_speed == 0.0f) return "an average speed";
  return "a track length";
}

}  // namespace

const char* work_out(CalculatorState& state) {
  const char* missing = missing_value_name(state);
  return calculate_missing_value(state) == MissingValue::kOutOfRange ? missing : nullptr;
}

namespace {

// The options given, for a message: "--lap and --length".
std::string given_options(const CalculatorState& state) {
  std::string names;
  const auto add = [&names](float value, const char* name) {
    if (value == 0.0f) return;
    if (!names.empty()) names += " and ";
    names += name;
  };
  add(state.lap_time, "--lap");
  add(state.average_speed, "--speed");
  add(state.track_length, "--length");
  return names;
}

}  // namespace

Answer answer_values(const ValuesRequest& request) {
  CalculatorState state = request.values;
  // The table uses the lap time and the length, never the speed: only when one
  // of those two is missing is it worked out first.
  const bool work_out_first =
      !request.table ||
      (count_given(state) == 2.0f && (state.lap_time == 0.0f || state.track_length == 0.0f));
  if (work_out_first) {
    const std::string given = given_options(state);
    if (const char* missing = work_out(state))
      return {"", given + " give " + missing + " beyond the single-precision range"};
  }
  if (request.table) {
    if (request.csv) return {csv_table(state, request.style), ""};
    Screen screen;
    draw_table_page(screen, state);
    return {rows_of(screen, kTableFirstRow, screen.row() - 1), ""};
  }
  if (request.csv) {
    return {
        csv_value_header(state.unit_system, request.style) + csv_value_row(state, request.style),
        ""};
  }
  Screen screen;
  draw_value_panel(screen, state);
  return {rows_of(screen, kPanelFirstRow, kPanelLastRow), ""};
}

std::string value_with_unit_text(const CalculatorState& state, bool speed) {
  const PanelMasks& masks = *panel_masks(state.unit_system);
  const Mask& mask = speed ? masks.speed : masks.length;
  const float value = speed ? state.average_speed : state.track_length;
  return joined({spreadsheet_number(value, mask.fields().front()), " ", unit_word(mask)});
}

}  // namespace veltrano
