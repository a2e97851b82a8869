// The program's texts on its standard streams.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace veltrano {

// Writes all of `text` to `out` after what it holds, waiting for an output
// left non-blocking; what failed ("writing standard output: No space left on
// device"), or "" when it all went. `name` names the stream.
std::string write_whole(std::FILE* out, std::string_view text, const char* name);

// The program's one line about `message` on standard error ("veltrano: "
// before it), through the same wait: every message arrives, however long the
// reader takes. When even that fails there is no one left to tell.
void say(std::string_view message);

}  // namespace veltrano
