// The terminal's terminfo entry, read through the terminfo library. What the
// program uses of the entry is read at once, every string with parameters
// filled in beforehand, by a child process: the library (200 KiB resident),
// the C library's code that reading the entry runs and the deep stack it
// takes never are in the program's own memory. The command line and headless
// runs do not read it at all.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "term/terminal_capabilities.h"

namespace veltrano {

// The library the program loads (an ncurses ABI 6 libtinfo).
inline constexpr const char* kTerminfoLibrary = "libtinfo.so.6";

// The names of tables of capabilities, one table after the other.
template <typename... Tables>
consteval auto capability_names(const Tables&... tables) {
  std::array<std::string_view, (std::extent_v<Tables> + ...)> names;
  auto name = names.begin();
  const auto add = [&name](const auto& table) {
    for (const auto& row : table) {
      if constexpr (std::is_convertible_v<decltype(row), std::string_view>)
        *name++ = row;
      else
        *name++ = row.name;
    }
  };
  (add(tables), ...);
  return names;
}

// Every capability the program reads, by its terminfo name: the entry is read
// once, and nothing else is kept of it.
inline constexpr auto kTerminfoStrings =
    capability_names(kDrawingStrings, kSessionStrings, kKeyCapabilities);
inline constexpr std::string_view kTerminfoNumbers[] = {"colors", "lines", "cols"};
inline constexpr auto kTerminfoFlags = capability_names(kDrawingFlags);

// A name from one of the lists above, found when the program is compiled: a
// capability that was not read cannot be asked for.
template <const auto& kNames>
struct TerminfoName {
  // Implicit, so that a literal is a name; consteval, so that a name not in
  // the list does not compile.
  consteval TerminfoName(const char* name) : index(find(name)) {}
  // A name from a row of the tables the list is made of, found as the program
  // runs; throws std::logic_error for one not in the list.
  explicit constexpr TerminfoName(std::string_view name) : index(find(name)) {}
  size_t index;

 private:
  static constexpr size_t find(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
      if (kNames[i] == name) return i;
    throw std::logic_error("not a capability the program reads");
  }
};
using TerminfoString = TerminfoName<kTerminfoStrings>;
using TerminfoNumber = TerminfoName<kTerminfoNumbers>;
using TerminfoFlag = TerminfoName<kTerminfoFlags>;

// What drawing fills in with parameters: the capability, with (first, second)
// for every first below `firsts` and second below `seconds`.
struct FillIn {
  TerminfoString name;
  int firsts;
  int seconds = 1;
};

// How long the entry's reader may take, counted while the program waits for
// it (a stop of the program spends none of it). Reading takes milliseconds
// (tens in a sanitizer build); one held up for seconds is stuck (an entry that
// is a FIFO, a library that loops or stops itself), and the user must not be
// left with a program that seems to hang.
inline constexpr std::chrono::milliseconds kTerminfoReadLimit{2000};

enum class TerminfoResult { kRead, kNoLibrary, kNoEntry, kTooSlow };
// Reads what the program uses of the entry TERM names for the terminal on
// `fd`, and fills in `fill_ins` (see FilledIn), once for the whole run; `why`
// says why not when the library cannot be loaded. The reader is a child
// process given `limit` (kTooSlow after it); its output and errors go
// nowhere, so the library's own messages never reach the terminal; it is
// killed and reaped on every way out, an ending signal (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) that comes meanwhile included, which then ends the program
// as it would have. Where no child can be made, the entry is read here and
// the library stays loaded to fill strings in.
TerminfoResult read_terminfo(int fd, std::span<const FillIn> fill_ins, std::string& why,
                             std::chrono::milliseconds limit = kTerminfoReadLimit);

// The library in this process, to fill in capabilities made by hand (tests);
// empty when it is there, else why it cannot be used.
std::string load_terminfo();
// Nothing more is filled in through it here, as in the program. It stays
// mapped: unloaded, its caches would be left as leaks.
void close_terminfo();

// From the entry read: empty when it has no such string.
std::string terminfo_string(TerminfoString name);
// Negative when the entry has no such number.
int terminfo_number(TerminfoNumber name);
bool terminfo_flag(TerminfoFlag name);

// A capability filled in with each parameter of a range, made at once while
// the library is loaded and kept in one buffer.
class FilledIn {
 public:
  FilledIn() = default;
  // `capability` with (first, second) for every first below `firsts` and
  // second below `seconds`; nothing when `capability` is empty. Taken from
  // those filled in when the entry was read (the same capability and range,
  // once), else made through the library loaded in this process; throws
  // std::logic_error when neither is there.
  FilledIn(std::string_view capability, int firsts, int seconds = 1);
  // Strings made elsewhere (by the entry's reader): `ends` says where each ends
  // in `text`, by first and second, or is empty when the entry has no such
  // capability.
  FilledIn(int firsts, int seconds, std::string text, std::vector<uint32_t> ends);

  // The entry has no such capability.
  bool empty() const { return ends_.empty(); }
  bool made(int first, int second = 0) const {
    return !empty() && first >= 0 && first < firsts_ && second >= 0 && second < seconds_;
  }
  // Empty when not made. Here, not in the .cpp: drawing asks for one on every move.
  std::string_view operator()(int first, int second = 0) const {
    if (!made(first, second)) return {};
    const size_t i =
        static_cast<size_t>(first) * static_cast<size_t>(seconds_) + static_cast<size_t>(second);
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

  // The parts, as the second constructor takes them: what the entry's reader sends.
  std::string_view text() const { return text_; }
  std::span<const uint32_t> ends() const { return ends_; }

 private:
  int firsts_ = 0;
  int seconds_ = 0;
  std::string text_;            // every string, one after the other
  std::vector<uint32_t> ends_;  // where each ends in text_, by first and second
};

}  // namespace veltrano
