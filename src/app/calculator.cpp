#include "app/calculator.h"

#include <string>
#include <utility>

#include "app/calculation.h"
#include "app/main_screen.h"
#include "app/pages.h"
#include "app/table_page.h"
#include "app/value_entry.h"
#include "console/prompted_input.h"

namespace veltrano {

int Calculator::run() {
  Screen& screen = console_.screen();
  screen.set_colors(15, 0);  // bright white on black, the only colours there are
  ask_unit_system();
  Next next = Next::kRestart;
  for (;;) {
    if (next == Next::kRestart) {
      state_.lap_time = 0.0f;
      draw_main_screen(screen, state_);
    }
    // Blocks until a key comes: nothing happens between key presses.
    const Key key = console_.wait_key();
    if (!has_character_code(key) || is_typed_glyph(key)) {
      // Extended keys change nothing, not even the screen; nor does a character
      // such as ← typed as text, though its code is ESC's.
      next = Next::kMainLoop;
      continue;
    }
    next = dispatch(key);
    if (next == Next::kMainLoop) draw_main_screen(screen, state_);
    if (key == kEscape) break;
  }
  console_.present_now();  // the main screen as it stood before the final clear
  screen.clear();
  return 0;
}

void Calculator::ask_unit_system() {
  Screen& screen = console_.screen();
  while (state_.unit_system == kNotChosen) {
    screen.clear();
    draw_header(screen);
    screen.set_cursor(kQuestionRow, 1);
    const std::string answer = ask_text(console_, "  ENTER 'm' FOR METRIC OR 'i' FOR ENGLISH?");
    const char first = answer.empty() ? '\0' : answer.front();
    if (first == 'M' || first == 'm') state_.unit_system = kMetric;
    if (first == 'I' || first == 'i') state_.unit_system = kEnglish;
  }
}

Next Calculator::dispatch(Key key) {
  // Digits by value through a seven-entry table; 0, 8 and 9 fall outside it.
  using Handler = Next (*)(Console&, CalculatorState&);
  static constexpr Handler kDigitHandlers[7] = {
      [](Console& c, CalculatorState& s) { return enter_value(c, s, Entry::kLapTime); },
      [](Console& c, CalculatorState& s) { return enter_value(c, s, Entry::kAverageSpeed); },
      [](Console& c, CalculatorState& s) { return enter_value(c, s, Entry::kTrackLength); },
      [](Console&, CalculatorState&) { return Next::kMainLoop; },
      [](Console& c, CalculatorState& s) { return enter_value(c, s, Entry::kLapTimeIncrement); },
      [](Console& c, CalculatorState& s) { return calculate(c, s); },
      [](Console& c, CalculatorState& s) { return show_table(c, s); },
  };
  const int digit = key - '0';
  if (digit >= 1 && digit <= 7) return kDigitHandlers[digit - 1](console_, state_);
  // Letters open the pages, in either case.
  static constexpr std::pair<char, Page> kPageLetters[] = {
      {'A', Page::kAbout}, {'C', Page::kContact}, {'H', Page::kHelp}, {'R', Page::kRegister}};
  for (const auto& [letter, page] : kPageLetters)
    if (key == letter || key == letter - 'A' + 'a') return show_page(console_, page);
  return Next::kMainLoop;
}

}  // namespace veltrano
