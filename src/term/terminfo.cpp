#include "term/terminfo.h"

#include <curses.h>
#include <dlfcn.h>
#include <term.h>

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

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

void* library = nullptr;       // while loaded: from load_terminfo() to close_terminfo()
TerminfoFunctions functions;  // all null while the library is not loaded

// What the program uses of the entry, read at once: the strings one after the
// other in one buffer (about 60 of them), the numbers and the flags.
struct Entry {
  std::string text;
  uint32_t ends[std::size(kTerminfoStrings)] = {};
  int numbers[std::size(kTerminfoNumbers)] = {};
  bool flags[std::size(kTerminfoFlags)] = {};
};
Entry entry;  // empty until read_terminfo_entry()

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
void append_without_padding(const char* text, std::string& out) {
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
}

}  // namespace

std::string load_terminfo() {
  if (library != nullptr) return {};
  void* loaded = ::dlopen(kTerminfoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (loaded == nullptr) return loader_error();
  TerminfoFunctions found;
  if (!resolve(loaded, "setupterm", found.setupterm) ||
      !resolve(loaded, "set_curterm", found.set_curterm) ||
      !resolve(loaded, "del_curterm", found.del_curterm) ||
      !resolve(loaded, "tigetstr", found.tigetstr) ||
      !resolve(loaded, "tigetnum", found.tigetnum) ||
      !resolve(loaded, "tigetflag", found.tigetflag) || !resolve(loaded, "tiparm", found.tiparm)) {
    std::string error = loader_error();
    ::dlclose(loaded);
    return error;
  }
  library = loaded;
  functions = found;
  return {};
}

bool read_terminfo_entry(int fd) {
  int error = 0;
  if (functions.setupterm(nullptr, fd, &error) != OK) return false;
  // The names are literals, so each view ends in a null.
  Entry read;
  for (size_t i = 0; i < std::size(kTerminfoStrings); ++i) {
    const char* value = functions.tigetstr(kTerminfoStrings[i].data());
    if (value != nullptr && value != reinterpret_cast<const char*>(-1))
      append_without_padding(value, read.text);
    read.ends[i] = static_cast<uint32_t>(read.text.size());
  }
  for (size_t i = 0; i < std::size(kTerminfoNumbers); ++i)
    read.numbers[i] = functions.tigetnum(kTerminfoNumbers[i].data());
  for (size_t i = 0; i < std::size(kTerminfoFlags); ++i)
    read.flags[i] = functions.tigetflag(kTerminfoFlags[i].data()) > 0;
  read.text.shrink_to_fit();
  entry = std::move(read);
  if (TERMINAL* terminal = functions.set_curterm(nullptr); terminal != nullptr)
    functions.del_curterm(terminal);
  return true;
}

void close_terminfo() {
  if (library == nullptr) return;
  functions = {};
  ::dlclose(library);
  library = nullptr;
}

std::string terminfo_string(TerminfoString name) {
  const uint32_t begin = name.index == 0 ? 0 : entry.ends[name.index - 1];
  return entry.text.substr(begin, entry.ends[name.index] - begin);
}

int terminfo_number(TerminfoNumber name) { return entry.numbers[name.index]; }

bool terminfo_flag(TerminfoFlag name) { return entry.flags[name.index]; }

FilledIn::FilledIn(std::string_view capability, int firsts, int seconds) {
  if (capability.empty()) return;
  if (functions.tiparm == nullptr)
    throw std::logic_error("strings are filled in only while the terminfo library is loaded");
  const std::string format(capability);
  firsts_ = firsts;
  seconds_ = seconds;
  const size_t count = static_cast<size_t>(firsts) * static_cast<size_t>(seconds);
  ends_.reserve(count);
  // Room for them all at once, as long as the last, which has the most digits:
  // the buffer is not grown and copied step by step, nor shrunk and copied again.
  if (const char* last = functions.tiparm(format.c_str(), firsts - 1, seconds - 1))
    text_.reserve(count * std::strlen(last));
  for (int first = 0; first < firsts; ++first)
    for (int second = 0; second < seconds; ++second) {
      if (const char* text = functions.tiparm(format.c_str(), first, second); text != nullptr)
        append_without_padding(text, text_);
      ends_.push_back(static_cast<uint32_t>(text_.size()));
    }
}

std::string_view FilledIn::operator()(int first, int second) const {
  if (!made(first, second)) return {};
  const size_t i = static_cast<size_t>(first) * static_cast<size_t>(seconds_) +
                   static_cast<size_t>(second);
  const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(begin, ends_[i] - begin);
}

}  // namespace veltrano
