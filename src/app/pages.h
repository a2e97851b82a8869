// The About, Contact, Register and Help pages.
#pragma once

#include "app/next.h"
#include "console/console.h"

namespace veltrano {

enum class Page { kAbout, kContact, kRegister, kHelp };

// Shows the page until a key is pressed. Help returns to the main loop; the
// other three continue at the restart point.
Next show_page(Console& console, Page page);

// "Press any key to continue" at row 23, column 23, then one key.
void wait_for_any_key(Console& console);

}  // namespace veltrano
