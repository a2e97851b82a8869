// Asking for a typed value: the prompt, the line editor, and the refusals.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/console.h"

namespace veltrano {

// How long "Press any key to return to system" ignores keys after a break.
constexpr std::chrono::milliseconds kBreakPause{500};

// Each asks at the cursor until an answer is accepted. A break ends the
// program: ProgramExit with status 0 after the break's own messages. An ending
// while the answer is typed (the keys ran out) leaves with `inside_answer` set.
float ask_number(Console& console, std::string_view prompt);
std::string ask_text(Console& console, std::string_view prompt);

}  // namespace veltrano
