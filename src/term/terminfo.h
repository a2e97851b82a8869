// The terminal's terminfo entry, read through the terminfo library. The
// library is loaded only when a terminal is used (the command line and
// headless runs start without it), and closed again before the first screen:
// what the program uses of the entry is read at once, every string with
// parameters made beforehand, so that its 200 KiB are not resident for the
// whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// The library the program loads (an ncurses ABI 6 libtinfo).
inline constexpr const char* kTerminfoLibrary = "libtinfo.so.6";

// Every capability the program reads, by its terminfo name: the entry is read
// once, and nothing else is kept of it.
inline constexpr std::string_view kTerminfoStrings[] = {
    // drawing
    "cup", "hpa", "vpa", "cuf", "cuf1", "cub", "cub1", "cud", "cud1", "cuu", "cuu1", "cr", "clear",
    "ed", "el", "sgr0", "bold", "setaf", "setab", "civis", "cnorm", "cvvis", "Ss", "Se", "bel",
    // taking and giving back the terminal
    "smcup", "rmcup", "op",
    // keys
    "kcub1", "kcuf1", "kcuu1", "kcud1", "khome", "kend", "kich1", "kdch1", "kpp", "knp", "kLFT5",
    "kRIT5", "kHOM5", "kEND5", "kNXT5", "kPRV5", "kf1", "kf2", "kf3", "kf4", "kf5", "kf6", "kf7",
    "kf8", "kf9", "kf10", "kf11", "kf12"};
inline constexpr std::string_view kTerminfoNumbers[] = {"colors", "lines", "cols"};
inline constexpr std::string_view kTerminfoFlags[] = {"bce", "am", "xenl"};

// A name from one of the lists above, found when the program is compiled: a
// capability that was not read cannot be asked for.
template <const auto& kNames>
struct TerminfoName {
  // Implicit, so that a literal is a name; consteval, so that a name not in
  // the list does not compile.
  consteval TerminfoName(const char* name) : index(find(name)) {}
  size_t index;

 private:
  static consteval size_t find(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
      if (kNames[i] == name) return i;
    throw "not a capability the program reads";
  }
};
using TerminfoString = TerminfoName<kTerminfoStrings>;
using TerminfoNumber = TerminfoName<kTerminfoNumbers>;
using TerminfoFlag = TerminfoName<kTerminfoFlags>;

// Loads the terminfo library; empty when it is there, else why it cannot be used.
std::string load_terminfo();
// Reads what the program uses of the entry TERM names for the terminal on
// `fd`, once for the whole run; false when there is none. Needs load_terminfo() first.
bool read_terminfo_entry(int fd);
// Closes the library. Nothing can be made with parameters afterwards; what was
// read of the entry stays.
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
  // second below `seconds`; nothing when `capability` is empty. Throws
  // std::logic_error when the library is not loaded.
  FilledIn(std::string_view capability, int firsts, int seconds = 1);

  // The entry has no such capability.
  bool empty() const { return ends_.empty(); }
  bool made(int first, int second = 0) const {
    return !empty() && first >= 0 && first < firsts_ && second >= 0 && second < seconds_;
  }
  // Empty when not made.
  std::string_view operator()(int first, int second = 0) const;

 private:
  int firsts_ = 0;
  int seconds_ = 0;
  std::string text_;            // every string, one after the other
  std::vector<uint32_t> ends_;  // where each ends in text_, by first and second
};

}  // namespace veltrano
