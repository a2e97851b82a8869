// The fewest bytes an xterm-256color needs to go from one screen to the next:
// the changed cells, the cheapest cursor moves between them, the colours when
// they change and the cursor's own state. What the program's output is held
// against.
#pragma once

#include <cstddef>
#include <optional>

#include "screen/screen.h"

namespace veltrano::bench {

// `before` nullptr: the terminal shows nothing known; its clearing is counted.
// `shape_set`: the cursor shape the terminal has, kept from call to call.
size_t least_bytes(const Screen* before, const Screen& now, std::optional<CursorShape>& shape_set);

}  // namespace veltrano::bench
