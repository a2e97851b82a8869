#include "term/terminfo.h"

#include <curses.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <term.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

namespace veltrano {

namespace {

// The library's functions the program calls, typed by its own header.
struct TerminfoFunctions {
  decltype(&::setupterm) setupterm = nullptr;
  decltype(&::tigetstr) tigetstr = nullptr;
  decltype(&::tigetnum) tigetnum = nullptr;
  decltype(&::tigetflag) tigetflag = nullptr;
  decltype(&::tiparm) tiparm = nullptr;
};

TerminfoFunctions functions;  // all null while the library is not used in this process

// What the program uses of the entry, read at once: the strings one after the
// other in one buffer (about 60 of them), the numbers and the flags.
struct Entry {
  std::string text;
  uint32_t ends[std::size(kTerminfoStrings)] = {};
  int numbers[std::size(kTerminfoNumbers)] = {};
  bool flags[std::size(kTerminfoFlags)] = {};
};
Entry entry;  // empty until read_terminfo()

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
  if (functions.tiparm != nullptr) return {};
  void* loaded = ::dlopen(kTerminfoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (loaded == nullptr) return loader_error();
  TerminfoFunctions found;
  // The entry is never freed: the child that reads it ends.
  if (!resolve(loaded, "setupterm", found.setupterm) ||
      !resolve(loaded, "tigetstr", found.tigetstr) ||
      !resolve(loaded, "tigetnum", found.tigetnum) ||
      !resolve(loaded, "tigetflag", found.tigetflag) || !resolve(loaded, "tiparm", found.tiparm)) {
    std::string error = loader_error();
    ::dlclose(loaded);
    return error;
  }
  functions = found;
  return {};
}

void close_terminfo() { functions = {}; }

namespace {

// The signals that end the program, held off while the entry's reader runs
// and let in only while the program waits for it (caught where they are not
// ignored), so that the reader is killed and reaped before they take effect.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t caught_signal = 0;  // the ending signal that came while waiting, or 0
// The program was continued while it waited: it may have been stopped for a
// while, which is not the reader's time.
volatile sig_atomic_t continued = 0;

extern "C" void catch_ending_signal(int signal_number) { caught_signal = signal_number; }
extern "C" void catch_continue(int) { continued = 1; }

class HeldSignals {
 public:
  HeldSignals() {
    caught_signal = 0;
    continued = 0;
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : kEndingSignals) sigaddset(&held, signal_number);
    sigaddset(&held, SIGCONT);  // it continues the program all the same: only its handler waits
    ::sigprocmask(SIG_BLOCK, &held, &mask_);
    struct sigaction caught {};
    caught.sa_handler = catch_ending_signal;
    sigfillset(&caught.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &actions_[i]);
      if (actions_[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &caught, nullptr);
    }
    caught.sa_handler = catch_continue;
    ::sigaction(SIGCONT, &caught, &continue_action_);
  }
  // Here, an ending signal that came ends the program now, as it would have.
  ~HeldSignals() {
    give_back();
    if (caught_signal != 0) ::raise(caught_signal);  // taken when the mask is given back
    ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // The actions as they were; in the child, the mask too.
  void give_back() const {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &actions_[i], nullptr);
    ::sigaction(SIGCONT, &continue_action_, nullptr);
  }
  void give_back_in_child() const {
    give_back();
    ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  // The mask to wait with: the one before, which lets them in.
  const sigset_t& waiting_mask() const { return mask_; }

 private:
  sigset_t mask_;
  struct sigaction actions_[std::size(kEndingSignals)];
  struct sigaction continue_action_;
};

// The longest single wait for the reply. A stop of the program (Ctrl-Z, or
// SIGSTOP from outside) that comes during one costs the reader at most this
// much of its time; waking ten times a second costs nothing.
constexpr std::chrono::milliseconds kLongestReplyWait{100};

// How the program waits for its reader's reply: for as long as the reader may
// take, counting only the time the program waits (not the time it is
// stopped), the ending signals let in meanwhile.
struct ReplyWait {
  std::chrono::nanoseconds left;  // of the reader's time
  const sigset_t* mask;
  bool too_slow = false;

  // Whether `fd` can be read (or has ended); false when the time ran out or
  // an ending signal came.
  bool readable(int fd) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
      if (caught_signal != 0) return false;
      // Out of time, a reply already there is still taken.
      const std::chrono::nanoseconds wait =
          std::max(std::chrono::nanoseconds(0), std::min<std::chrono::nanoseconds>(
                                                    left, kLongestReplyWait));
      const timespec time{static_cast<time_t>(wait.count() / 1'000'000'000),
                          static_cast<long>(wait.count() % 1'000'000'000)};
      pollfd p{fd, POLLIN, 0};
      continued = 0;
      const Clock::time_point before = Clock::now();
      const int ready = ::ppoll(&p, 1, &time, mask);
      // Stopped during the wait, the program counts no more than the wait itself.
      const Clock::duration waited = Clock::now() - before;
      left -= continued ? std::min<Clock::duration>(waited, wait) : waited;
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
      if (wait.count() == 0 && ready == 0) {
        too_slow = true;
        return false;
      }
    }
  }
};

// The entry read and the strings filled in, sent from the child that reads
// them: each part as it is kept, its size before it.
class Reply {
 public:
  explicit Reply(int fd, ReplyWait* wait = nullptr) : fd_(fd), wait_(wait) {}

  // Kept until send(): the child's memory is not the program's, its system calls are.
  void put(const void* bytes, size_t size) { out_.append(static_cast<const char*>(bytes), size); }
  void send() {
    for (std::string_view rest = out_; !rest.empty();) {
      const ssize_t n = ::write(fd_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("the terminfo reader cannot answer");
      rest.remove_prefix(static_cast<size_t>(n));
    }
  }
  // False when the child ended before all of it came.
  bool take(void* bytes, size_t size) {
    char* p = static_cast<char*>(bytes);
    while (size > 0) {
      if (wait_ != nullptr && !wait_->readable(fd_)) return false;
      const ssize_t n = ::read(fd_, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  void put_text(std::string_view text) {
    const uint32_t size = static_cast<uint32_t>(text.size());
    put(&size, sizeof size);
    put(text.data(), text.size());
  }
  // Read straight into where it is kept: no copy of the whole reply is made.
  bool take_text(std::string& text) {
    uint32_t size = 0;
    if (!take(&size, sizeof size)) return false;
    text.resize(size);
    return take(text.data(), size);
  }
  template <typename T>
  void put_all(std::span<const T> values) {
    const uint32_t size = static_cast<uint32_t>(values.size());
    put(&size, sizeof size);
    put(values.data(), values.size() * sizeof(T));
  }
  template <typename T>
  bool take_all(std::vector<T>& values) {
    uint32_t size = 0;
    if (!take(&size, sizeof size)) return false;
    values.resize(size);
    return take(values.data(), values.size() * sizeof(T));
  }

 private:
  int fd_;
  ReplyWait* wait_;  // null: reads wait as long as they take
  std::string out_;
};

// What the reply begins with.
constexpr char kEntryRead = 'r';
constexpr char kLibraryMissing = 'l';
constexpr char kEntryMissing = 'e';

// The strings filled in when the entry was read, until the painter takes them.
struct Made {
  std::string capability;
  int firsts;
  int seconds;
  FilledIn strings;
};
std::vector<Made> made_when_read;

// Loads the library here and reads what the program uses of the entry.
TerminfoResult read_entry(int fd, std::string& why) {
  if (std::string failure = load_terminfo(); !failure.empty()) {
    why = std::move(failure);
    return TerminfoResult::kNoLibrary;
  }
  if (int error = 0; functions.setupterm(nullptr, fd, &error) != OK)
    return TerminfoResult::kNoEntry;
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
  entry = std::move(read);
  return TerminfoResult::kRead;
}

// In the child: the terminal on a descriptor of its own for the library to
// ask, and standard input, output and error on /dev/null: the library's own
// messages ("corrupt data found") must not reach the terminal, where the
// program says in one line what is wrong, nor may it read typed keys.
int terminal_alone(int fd) {
  const int terminal = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (nowhere >= 0)
      ::dup2(nowhere, standard);
    else
      ::close(standard);
  }
  return terminal;
}

// In the child: reads the entry, fills in `fill_ins`, and sends it all to `out`.
[[noreturn]] void read_in_child(int fd, std::span<const FillIn> fill_ins, int out) {
  int status = 1;
  try {
    made_when_read.clear();  // a copy of this process's: not this entry's
    Reply reply(out);
    std::string failure;
    switch (read_entry(terminal_alone(fd), failure)) {
      case TerminfoResult::kNoLibrary:
        reply.put(&kLibraryMissing, 1);
        reply.put_text(failure);
        break;
      case TerminfoResult::kTooSlow:  // only the waiting parent says that
      case TerminfoResult::kNoEntry:
        reply.put(&kEntryMissing, 1);
        break;
      case TerminfoResult::kRead:
        reply.put(&kEntryRead, 1);
        reply.put_text(entry.text);
        reply.put(entry.ends, sizeof entry.ends);
        reply.put(entry.numbers, sizeof entry.numbers);
        reply.put(entry.flags, sizeof entry.flags);
        for (const FillIn& fill_in : fill_ins) {
          const FilledIn made(terminfo_string(fill_in.name), fill_in.firsts, fill_in.seconds);
          reply.put_text(made.text());
          reply.put_all(made.ends());
        }
        break;
    }
    reply.send();
    status = 0;
  } catch (...) {
  }
  ::_exit(status);  // nothing of the program's own ending: that is the parent's
}

// In the parent: the child's reply on `in`, the entry and the strings filled in
// kept when it read them; nothing when the child ended before all of it came.
std::optional<TerminfoResult> take_reply(int in, std::span<const FillIn> fill_ins, std::string& why,
                                         ReplyWait& wait) {
  Reply reply(in, &wait);
  char kind = 0;
  if (!reply.take(&kind, 1)) return std::nullopt;
  if (kind == kLibraryMissing)
    return reply.take_text(why) ? std::optional(TerminfoResult::kNoLibrary) : std::nullopt;
  if (kind == kEntryMissing) return TerminfoResult::kNoEntry;
  if (kind != kEntryRead) {
    why = "its reader's answer is not understood";
    return TerminfoResult::kNoLibrary;
  }
  Entry read;
  if (!reply.take_text(read.text) || !reply.take(read.ends, sizeof read.ends) ||
      !reply.take(read.numbers, sizeof read.numbers) || !reply.take(read.flags, sizeof read.flags))
    return std::nullopt;
  entry = std::move(read);
  made_when_read.clear();
  made_when_read.reserve(fill_ins.size());
  for (const FillIn& fill_in : fill_ins) {
    std::string text;
    std::vector<uint32_t> ends;
    if (!reply.take_text(text) || !reply.take_all(ends)) return std::nullopt;
    const size_t count = static_cast<size_t>(fill_in.firsts) * static_cast<size_t>(fill_in.seconds);
    if (!ends.empty() && ends.size() != count) return std::nullopt;
    made_when_read.push_back(
        Made{terminfo_string(fill_in.name), fill_in.firsts, fill_in.seconds,
             FilledIn(fill_in.firsts, fill_in.seconds, std::move(text), std::move(ends))});
  }
  return TerminfoResult::kRead;
}

}  // namespace

TerminfoResult read_terminfo(int fd, std::span<const FillIn> fill_ins, std::string& why,
                             std::chrono::milliseconds limit) {
  // Without a child (a process limit reached, say) the entry is read here, and
  // the library stays for the run to fill strings in as they are needed.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return read_entry(fd, why);
  std::optional<TerminfoResult> result;
  ReplyWait wait{limit, nullptr};
  bool no_child = false;
  {
    const HeldSignals held;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
      held.give_back_in_child();
#ifdef __linux__
      // A program killed outright (SIGKILL) takes its reader along too.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(1);
#endif
      ::close(ends[0]);
      read_in_child(fd, fill_ins, ends[1]);
    }
    ::close(ends[1]);
    no_child = child < 0;
    if (!no_child) {
      wait.mask = &held.waiting_mask();
      result = take_reply(ends[0], fill_ins, why, wait);
      // Whatever it does now (loops, stopped, ended): it has nothing more to say.
      ::kill(child, SIGKILL);
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    ::close(ends[0]);
  }  // an ending signal that came while waiting ends the program here
  if (no_child) return read_entry(fd, why);
  if (!result) {
    entry = {};
    made_when_read.clear();
    if (wait.too_slow) return TerminfoResult::kTooSlow;
    why = "its reader ended without an answer";
    return TerminfoResult::kNoLibrary;
  }
  return *result;
}

std::string terminfo_string(TerminfoString name) {
  const uint32_t begin = name.index == 0 ? 0 : entry.ends[name.index - 1];
  return entry.text.substr(begin, entry.ends[name.index] - begin);
}

int terminfo_number(TerminfoNumber name) { return entry.numbers[name.index]; }

bool terminfo_flag(TerminfoFlag name) { return entry.flags[name.index]; }

FilledIn::FilledIn(int firsts, int seconds, std::string text, std::vector<uint32_t> ends)
    : firsts_(firsts), seconds_(seconds), text_(std::move(text)), ends_(std::move(ends)) {}

FilledIn::FilledIn(std::string_view capability, int firsts, int seconds) {
  if (capability.empty()) return;
  for (Made& made : made_when_read)
    if (made.capability == capability && made.firsts == firsts && made.seconds == seconds &&
        !made.strings.empty()) {
      *this = std::move(made.strings);
      made.strings = FilledIn();
      return;
    }
  if (functions.tiparm == nullptr)
    throw std::logic_error("not filled in when the entry was read, and no terminfo library here");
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

}  // namespace veltrano
