#include "term/terminfo.h"

#include <curses.h>

namespace veltrano {

namespace {

// Padding ("$<5>") is for terminals on slow lines; nothing here waits for it.
std::string without_padding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

}  // namespace

std::string terminfo_string(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return without_padding(value);
}

std::string with_parameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), first, second);
  return text == nullptr ? std::string() : without_padding(text);
}

}  // namespace veltrano
