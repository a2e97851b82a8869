// The screen as plain text: how headless runs report it and tests compare it.
#pragma once

#include <string>

#include "screen/screen.h"

namespace veltrano {

// 25 lines, each ended by "\n": every row's glyphs in UTF-8 (code page 437),
// trailing blanks removed.
std::string screen_text(const Screen& screen);

}  // namespace veltrano
