/*
 * Fills plain structs from the terminfo entry by walking the header's name tables, so a new table
 * row needs no code here.
 */
#include "term/terminal_capabilities.h"

#include <algorithm>
#include <utility>

#include "term/terminfo.h"

namespace veltrano {

TerminalCapabilities TerminalCapabilities::current() {
  TerminalCapabilities c;
  for (const auto& [name, field] : kDrawingStrings)
    c.*field = terminfo_string(TerminfoString(name));
  for (const auto& [name, field] : kDrawingFlags) c.*field = terminfo_flag(TerminfoFlag(name));
  // Colours are drawn only with both of their strings, and at least the eight of ANSI.
  const int colors = terminfo_number("colors");
  // With both strings present, 256 stays 256 but 4 becomes 0, and at 0 ScreenPainter's set_pen
  // sends nothing.
  c.colors = c.setaf.empty() || c.setab.empty() || colors < 8 ? 0 : colors;
  return c;
}

TerminalDescription TerminalDescription::current() {
  // A negative size is raised to 0, the value for none.
  TerminalDescription d{TerminalCapabilities::current(), terminfo_string("bel"), {},
                        std::max(terminfo_number("lines"), 0),
                        std::max(terminfo_number("cols"), 0)};
  // A key without a string is skipped, so no KeyString has empty bytes.
  for (const auto& [name, key] : kKeyCapabilities)
    if (std::string bytes = terminfo_string(TerminfoString(name)); !bytes.empty())
      d.keys.push_back({std::move(bytes), key});
  return d;
}

}  // namespace veltrano
