// Veltrano in a web page: the page's keys and screen wired to the calculator. When the program
// ends (ESC at the menu, a break) the cleared screen waits for "Start again", and a new run
// begins with everything at its start.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "app/calculator.h"
#include "console/console.h"
#include "keys/input_keys.h"
#include "keys/key_decoder.h"
#include "keys/program_exit.h"
#include "page_display.h"
#include "page_input.h"
#include "page_values.h"
#include "screen/screen.h"

// clang-format off
EM_ASYNC_JS(void, page_pause, (int ms), {
  await VeltranoPage.pause(ms);
});
EM_ASYNC_JS(void, page_wait_start_again, (), {
  await VeltranoPage.end();
});
// clang-format on

namespace veltrano {
namespace {
const Calculator* running = nullptr;  // the run going on, whose values the log reader takes
}  // namespace

CalculatorState page_values() { return running ? running->state() : CalculatorState{}; }

}  // namespace veltrano

int main() {
  using namespace veltrano;
  PageInput input;
  PageDisplay display;
  for (;;) {
    InputKeys keys(input, KeyDecoder(/*utf8=*/true));
    Console console(keys, display, [](std::chrono::milliseconds duration) {
      page_pause(static_cast<int>(duration.count()));
    });
    Calculator calculator(console);
    running = &calculator;
    try {
      calculator.run();
    } catch (const ProgramExit&) {
      // The page has no exit status to give; every end looks the same.
    } catch (const std::exception& e) {
      std::fprintf(stderr, "veltrano: %s\n", e.what());  // the browser's console
    }
    running = nullptr;
    display.show(Screen(), nullptr);
    page_wait_start_again();
  }
}
