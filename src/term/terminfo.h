// The terminal's terminfo entry, read through the terminfo library. What the
// program uses of the entry is read at once, every string with parameters
// filled in beforehand, by a child process: the library (200 KiB resident),
// the C library's code that reading the entry runs and the deep stack it
// takes never are in the program's own memory. The command line and headless
// runs do not read it at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

// What drawing fills in with parameters: the capability, with (first, second)
// for every first below `firsts` and second below `seconds`.
struct FillIn {
  TerminfoString name;
  int firsts;
  int seconds = 1;
};

enum class TerminfoResult { kRead, kNoLibrary, kNoEntry };
// Reads what the program uses of the entry TERM names for the terminal on
// `fd`, and fills in `fill_ins` (see FilledIn), once for the whole run; `why`
// says why not when the library cannot be loaded. Where no child can be made,
// the entry is read here and the library stays loaded to fill strings in.
TerminfoResult read_terminfo(int fd, std::span<const FillIn> fill_ins, std::string& why);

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

 private:
  friend TerminfoResult read_terminfo(int, std::span<const FillIn>, std::string&);

  int firsts_ = 0;
  int seconds_ = 0;
  std::string text_;            // every string, one after the other
  std::vector<uint32_t> ends_;  // where each ends in text_, by first and second
};

}  // namespace veltrano
