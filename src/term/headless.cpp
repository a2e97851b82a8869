#include "term/headless.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/calculator.h"
#include "console/console.h"
#include "console/program_exit.h"
#include "console/screen_text.h"
#include "term/headless_display.h"
#include "term/stream_key_source.h"

namespace veltrano {

int run_headless(bool utf8_input) {
  StreamKeySource keys(STDIN_FILENO, utf8_input);
  HeadlessDisplay display;
  Console console(keys, display, [](std::chrono::milliseconds) {});  // a script needs no pause
  int status = 0;
  try {
    status = Calculator(console).run();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  const std::string text = screen_text(display.last_shown());
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? status : 1;
}

}  // namespace veltrano
