#include "term/terminfo.h"

#include <curses.h>
#include <dlfcn.h>
#include <term.h>

namespace veltrano {

namespace {

// The library's functions the program calls, typed by its own header.
struct TerminfoFunctions {
  decltype(&::setupterm) setupterm = nullptr;
  decltype(&::set_curterm) set_curterm = nullptr;
  decltype(&::del_curterm) del_curterm = nullptr;
  decltype(&::tigetstr) tigetstr = nullptr;
  decltype(&::tigetnum) tigetnum = nullptr;
  decltype(&::tigetflag) tigetflag = nullptr;
  decltype(&::tiparm) tiparm = nullptr;
};

TerminfoFunctions functions;  // all null until the library is loaded
bool entry_read = false;      // for free_terminfo_entry: setupterm succeeded

// dlerror() may have nothing to say; a std::string must not be made from null.
std::string loader_error() {
  const char* error = ::dlerror();
  return error != nullptr ? error : "unknown loader error";
}

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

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

std::string load_terminfo() {
  if (functions.tiparm != nullptr) return {};
  // Never closed: the entry read from it lives until the program ends.
  void* library = ::dlopen(kTerminfoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return loader_error();
  TerminfoFunctions found;
  if (!resolve(library, "setupterm", found.setupterm) ||
      !resolve(library, "set_curterm", found.set_curterm) ||
      !resolve(library, "del_curterm", found.del_curterm) ||
      !resolve(library, "tigetstr", found.tigetstr) ||
      !resolve(library, "tigetnum", found.tigetnum) ||
      !resolve(library, "tigetflag", found.tigetflag) || !resolve(library, "tiparm", found.tiparm))
    return loader_error();
  functions = found;
  return {};
}

bool read_terminfo_entry(int fd) {
  int error = 0;
  entry_read = functions.setupterm(nullptr, fd, &error) == OK;
  return entry_read;
}

void free_terminfo_entry() {
  if (!entry_read) return;
  if (TERMINAL* entry = functions.set_curterm(nullptr); entry != nullptr)
    functions.del_curterm(entry);
  entry_read = false;
}

std::string terminfo_string(const char* name) {
  const char* value = functions.tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return without_padding(value);
}

int terminfo_number(const char* name) { return functions.tigetnum(name); }

bool terminfo_flag(const char* name) { return functions.tigetflag(name) > 0; }

std::string with_parameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // Filling in needs no entry, only the library (capabilities made by hand need it too).
  if (functions.tiparm == nullptr && !load_terminfo().empty()) return {};
  const char* text = functions.tiparm(capability.c_str(), first, second);
  return text == nullptr ? std::string() : without_padding(text);
}

}  // namespace veltrano
