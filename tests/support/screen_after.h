// The calculator run in-process as a headless run would be: the screen it
// shows when its keys have run out.
#pragma once

#include <string>
#include <string_view>

#include "app/calculator.h"
#include "keys/program_exit.h"
#include "support/test_console.h"

namespace veltrano::testing {

inline Screen screen_after(std::string_view keys) {
  TestConsole run;
  run.keys.type(keys);
  Calculator calculator(run.console);
  try {
    calculator.run();
  } catch (const ScriptEnded&) {
  } catch (const ProgramExit&) {
  }
  return run.console.shown();
}

// Rows `first` to `last` as lines, without their trailing blanks.
inline std::string screen_rows(const Screen& screen, int first, int last) {
  std::string text;
  for (int row = first; row <= last; ++row)
    text += without_trailing_blanks(screen.row_text(row)) + "\n";
  return text;
}

}  // namespace veltrano::testing
