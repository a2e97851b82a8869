#include "console/prompted_input.h"

#include <optional>

#include "console/line_editor.h"
#include "keys/program_exit.h"
#include "numbers/number_answer.h"
#include "numbers/text_answer.h"

namespace veltrano {

namespace {

[[noreturn]] void break_program(Console& console) {
  Screen& screen = console.screen();
  console.discard_waiting_keys();
  screen.write("*Break*");
  screen.end_line();
  screen.write("Press any key to return to system");
  console.present_now();
  console.pause(kBreakPause);  // so that keys typed ahead do not end it unseen
  console.discard_waiting_keys();
  console.wait_key();
  console.discard_waiting_keys();
  screen.end_line();
  screen.set_cursor_visible(true);
  console.present_now();
  throw ProgramExit{0};
}

// The editor's outcome; an ending while it runs leaves marked as inside an answer.
LineEditor::Outcome edit_answer(Console& console) {
  try {
    return LineEditor(console).edit();
  } catch (ProgramExit& exit) {
    exit.inside_answer = true;
    throw;
  }
}

// Whether the answer was taken, and if not the message to refuse it with ("" for none).
struct Conversion {
  bool accepted;
  std::string_view message;
};

template <typename Value, typename Convert>
Value ask(Console& console, std::string_view prompt, Convert convert) {
  Screen& screen = console.screen();
  for (;;) {
    screen.put(prompt);  // a long prompt simply continues on the next row
    screen.put(std::string_view("? "));
    const LineEditor::Outcome outcome = edit_answer(console);
    if (outcome.broken) break_program(console);
    screen.end_line();
    Value value{};
    const Conversion conversion = convert(outcome.answer, value);
    if (conversion.accepted) return value;
    if (!conversion.message.empty()) {
      screen.end_line();
      screen.write(conversion.message);
    }
    screen.end_line();
    screen.write("Redo from start");
    screen.end_line();
  }
}

}  // namespace

float ask_number(Console& console, std::string_view prompt) {
  return ask<float>(console, prompt, [](const std::string& answer, float& value) {
    const NumberAnswer number = convert_number(answer);
    value = number.value;
    return Conversion{number.accepted(), number_status_text(number.status)};
  });
}

std::string ask_text(Console& console, std::string_view prompt) {
  return ask<std::string>(console, prompt, [](const std::string& answer, std::string& value) {
    std::optional<std::string> text = convert_text(answer);
    if (!text) return Conversion{false, ""};
    value = std::move(*text);
    return Conversion{true, ""};
  });
}

}  // namespace veltrano
