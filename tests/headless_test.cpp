// The whole program, run headless: key scripts in, whole screens out,
// compared with golden screens. VELTRANO_UPDATE_GOLDEN=1 writes them afresh.
#include "headless/headless.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "keys/input_keys.h"
#include "keys/program_exit.h"
#include "support/run_program.h"

namespace veltrano {
namespace {

using testing::read_file;
using testing::run_program;

// Keys that run out while an answer is typed end with a status of their own.
constexpr int kInsideAnswer = 3;

struct Script {
  const char* golden;
  std::string keys;
};

// "\r" is Enter; "\x1b" is ESC; "\x03" is Ctrl-C.
const Script kScripts[] = {
    {"unit_question", ""},
    {"unit_question_refused", "m,i\r"},
    {"unit_question_again", "x\r\r"},
    {"main_english", "i\r"},
    {"main_metric", "mph\r"},  // the first character decides
    {"main_inch_is_english", "Inch\r"},
    {"lap_time_from_speed_and_length", "i\r3.75\r260\r6"},
    {"speed_from_time_and_length", "m\r148\r31.2\r6"},
    {"table_english", "i\r145\r5.5\r3.75\r7"},
    {"table_metric", "m\r145\r5.5\r3.75\r7"},
    {"table_typed_time_in_column_5", "i\r145.3\r5.1\r31\r7"},
    {"table_zero_and_negative_times", "i\r260\r31\r5.5\r7"},
    {"after_table_restart", "i\r145\r5.5\r3.75\r7x"},
    {"table_refused", "i\r145\r7"},
    {"lap_time_carries_into_minutes", "i\r159.96\r"},
    {"negative_lap_time", "i\r1-600\r3.75\r6"},  // and the speed it gives
    {"all_three_given", "i\r145\r260\r3.75\r6"},
    {"result_out_of_range", "i\r33e38\r21e-30\r6"},
    {"page_about", "i\ra"},
    {"page_contact", "i\rC"},
    {"page_register", "i\rr"},
    {"page_help", "i\rH"},
    {"after_about_lap_time_is_zero", "i\r145\r260\rA\x1b"},
    {"after_help_lap_time_kept", "i\r145\r260\rh\x1b"},
    {"refused_answer", "i\r11:05\r"},
    {"overflow_answer", "i\r11E39\r"},
    {"cleared_by_enter", "i\r145\r1\r"},
    {"too_wide_for_its_mask", "i\r312.5\r2-99.999\r5123456.7\r"},
    {"escape_quits", "i\r145\r\x1b"},
    {"extended_key_ignored", "i\r145\r\x1b[A\x1b[24~"},
    {"break_while_typing", "i\r112\x03x"},
    {"function_key_line", "i\r1\x14"},
    {"editing_keys", "i\r1one two\x1b[1;5D\x1b[2~X\x1b[H\x1b[3~\x1b[F!"},
    // § (code 21, as Ctrl-U) typed in an answer is a character after the number.
    {"glyph_typed_in_an_answer",
     "i\r1212\xc2\xa7"
     "3\r"},
    // ← (code 27, as ESC), § and ♥ (3, as Ctrl-C) at the menu, then ← as any key.
    {"glyphs_at_the_menu",
     "i\r\xe2\x86\x90\xc2\xa7\xe2\x99\xa5h\xe2\x86\x90"
     "145\r"},
    {"mouse_and_paste_swallowed", "i\r1\x1b[M !!\x1b[<0;5;5M\x1b[200~12.5\x1b[201~\r"},
    // No timing in a script: ESC then a byte is ESC (clearing the answer), then the byte.
    {"escape_then_a_byte_is_two_keys", "i\r112\x1bx5\r"},
};

// The scripts above whose keys run out while an answer is typed.
const std::set<std::string> kEndingInsideAnswer = {
    "unit_question",
    "unit_question_refused",
    "unit_question_again",
    "refused_answer",
    "overflow_answer",
    "function_key_line",
    "editing_keys",
    "escape_then_a_byte_is_two_keys",
    "glyph_typed_in_an_answer",
};

class Headless : public ::testing::TestWithParam<Script> {};

TEST_P(Headless, Screen) {
  const Script& script = GetParam();
  const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, script.keys);
  EXPECT_EQ(run.status, kEndingInsideAnswer.count(script.golden) ? kInsideAnswer : 0);
  const std::string golden = std::string(VELTRANO_GOLDEN_DIR) + "/" + script.golden + ".txt";
  if (std::getenv("VELTRANO_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << run.output;
  EXPECT_EQ(run.output, read_file(golden)) << "golden screen " << golden;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Headless, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.golden); });

TEST(HeadlessRun, KeysRunningOutInsideAnAnswerAreSaid) {
  struct Case {
    const char* keys;
    const char* shown;  // the open answer as it stood, on the printed screen
  };
  const Case cases[] = {
      {"", "ENGLISH??\n"},
      {"i\n", "ENGLISH?? i\n"},  // a line feed is no Enter
      {"x\r", "ENGLISH??\n"},    // refused and asked again
      {"i\r1", "  LAP TIME IN seconds?\n"},
      {"i\r2", "  AVERAGE SPEED IN mph?\n"},
      {"m\r3", "  TRACK LENGTH IN kilometers?\n"},
      {"i\r5", "  LAP TIME INCREMENT IN seconds?\n"},
      {"i\r13.75\n260\n6\n", "  LAP TIME IN seconds? 3.752606\n"},
      {"i\r1abc\r", "Redo from start\n  LAP TIME IN seconds?\n"},  // refused and asked again
      {"i\r111E39\r", "Overflow\nRedo from start"},
      {"i\r145\x1b", "  LAP TIME IN seconds?\n"},  // ESC in an answer only clears it
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, c.keys);
    EXPECT_EQ(run.status, kInsideAnswer) << c.keys;
    EXPECT_EQ(run.errors,
              "veltrano: standard input ended inside an answer (Enter is \\r, not a line feed)\n")
        << c.keys;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.keys << "\n" << run.output;
  }
}

TEST(HeadlessRun, KeysRunningOutElsewhereEndWithStatus0) {
  const char* const cases[] = {
      "i\r",                   // at the menu
      "i\r145\r",              // at the menu after an answer
      "i\rh",                  // on a page
      "i\r7",                  // on the table's refusal
      "i\r145\r5.5\r3.75\r7",  // on the table
      "i\r\x1b",               // ESC at the menu
      "i\r112\x03",            // a break, at its "press any key"
      "i\r112\x03x",           // a break, ended
  };
  for (const char* keys : cases) {
    const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, keys);
    EXPECT_EQ(run.status, 0) << keys;
    EXPECT_EQ(run.errors, "") << keys;
  }
}

TEST(HeadlessRun, PrintsTwentyFiveLines) {
  const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, "i\r");
  size_t lines = 0;
  for (const char c : run.output) lines += c == '\n';
  EXPECT_EQ(lines, 25u);
}

TEST(HeadlessRun, GlyphsInUtf8AndCodesOutsideIt) {
  // é typed in a UTF-8 locale is code 130; shown, it is é again.
  const testing::ProgramRun utf8 = run_program(VELTRANO_PROGRAM, "i\r1\xc3\xa9\xe2\x98\xba");
  EXPECT_NE(utf8.output.find("LAP TIME IN seconds? \xc3\xa9\xe2\x98\xba"), std::string::npos);
  // In another locale each byte is its own code: 0xE9 is the glyph of code 233, Θ.
  const testing::ProgramRun latin = run_program(VELTRANO_PROGRAM, "i\r1\xe9", "LC_ALL=C");
  EXPECT_NE(latin.output.find("LAP TIME IN seconds? \xce\x98"), std::string::npos);
}

// The character set comes from the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty: from the codeset it names, else from the installed locale;
// a locale without a codeset that is not installed is the C locale.
TEST(HeadlessRun, TheCharacterSetIsTheNamedCodesetOrTheInstalledLocales) {
  struct Case {
    const char* environment;
    bool utf8;
  };
  const Case cases[] = {
      {"-u LC_ALL -u LC_CTYPE LANG=C.UTF-8", true},
      {"-u LC_ALL LC_CTYPE=C.UTF-8 LANG=C", true},
      {"LC_ALL= LC_CTYPE= LANG=C.UTF-8", true},
      {"-u LC_ALL LC_CTYPE=C LANG=C.UTF-8", false},
      {"LC_ALL=POSIX LANG=C.UTF-8", false},
      {"-u LC_ALL -u LC_CTYPE -u LANG", false},
      {"-u LC_CTYPE -u LANG LC_ALL=xx_NOWHERE.UTF-8", true},
      {"-u LC_CTYPE -u LANG LC_ALL=xx_NOWHERE.ISO-8859-1", false},
      {"-u LC_CTYPE -u LANG LC_ALL=xx_NOWHERE", false},
      {"-u LC_ALL -u LANG LC_CTYPE=C.utf8", true},
      {"-u LC_ALL -u LC_CTYPE LANG=C.UTF-8@latin", true},
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, "i\r1\xc3\xa9", c.environment);
    // é in UTF-8 is é again; elsewhere its two bytes are codes 195 and 169, ├ and ⌐.
    EXPECT_NE(run.output.find(c.utf8 ? "seconds? \xc3\xa9" : "seconds? \xe2\x94\x9c\xe2\x8c\x90"),
              std::string::npos)
        << c.environment << "\n"
        << run.output;
  }
}

// A name without a codeset is asked of the locale installed under it: here
// the C library's own UTF-8 locale, installed under another name by LOCPATH.
TEST(HeadlessRun, ANameWithoutACodesetIsAskedOfTheInstalledLocale) {
  const std::string system_locale = "/usr/lib/locale/C.utf8";
  if (access((system_locale + "/LC_CTYPE").c_str(), R_OK) != 0)
    GTEST_SKIP() << "no " << system_locale;
  char dir_template[] = "/tmp/veltrano-locale-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  ASSERT_EQ(symlink(system_locale.c_str(), (dir + "/xx_TEST").c_str()), 0);
  const std::string environment = "-u LC_CTYPE -u LANG LOCPATH='" + dir + "' LC_ALL=";
  const testing::ProgramRun installed =
      run_program(VELTRANO_PROGRAM, "i\r1\xc3\xa9", environment + "xx_TEST");
  EXPECT_NE(installed.output.find("seconds? \xc3\xa9"), std::string::npos) << installed.output;
  // The name's own codeset is taken at its word, even against the installed locale.
  const testing::ProgramRun named =
      run_program(VELTRANO_PROGRAM, "i\r1\xc3\xa9", environment + "xx_TEST.ISO-8859-1");
  EXPECT_NE(named.output.find("seconds? \xe2\x94\x9c\xe2\x8c\x90"), std::string::npos)
      << named.output;
  std::remove((dir + "/xx_TEST").c_str());
  rmdir(dir.c_str());
}

// Bytes that are no keys type nothing, at the menu or in an answer: terminal
// replies, focus reports, an over-long sequence, overlong UTF-8, a flood.
TEST(HeadlessRun, TerminalRepliesAndBrokenCharactersTypeNothing) {
  const std::string cases[] = {
      "i\r\x1b]11;rgb:0000/0000/0000\x1b\\1\x1b]0;1 title\a45\r",
      "i\r1\x1bP1$r0m\x1b\\4\x1b_Gi=1;OK\x1b\\5\x1b^x\a\x1bXy\x1b\\\r",
      "i\r\x1b[I1\x1b[O4\x1b[I5\r",
      "i\r1\x1b[" + std::string(40, '9') + "~45\r",
      "i\r1\xe0\x80\xb2\xe0\x80\xae\xf0\x80\x80\xb5"
      "45\r",
      "i\r1" + std::string(100000, '\x1b') + "45\r",
  };
  for (const std::string& keys : cases) {
    const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, keys);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(keys.substr(0, 60));
    EXPECT_NE(run.output.find("LAP TIME =  0:45.0"), std::string::npos)
        << ::testing::PrintToString(keys.substr(0, 60)) << "\n"
        << run.output;
  }
}

// Alt with a key that sends a sequence (ESC, then the key's own sequence) is
// one key of no meaning: nothing at the menu, where the key after it is taken,
// and in an answer, which it leaves as it is.
TEST(HeadlessRun, AltWithAKeysSequenceIsOneKey) {
  const char* const chords[] = {"\x1b\x1b[D", "\x1b\x1b[C", "\x1b\x1b[A",  "\x1b\x1b[3~",
                                "\x1b\x1b[1~", "\x1b\x1b[H", "\x1b\x1bOP", "\x1b\x1b[11~"};
  for (const char* chord : chords) {
    const std::string keys = std::string("i\r") + chord + "1145" + chord + "\r";
    const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, keys);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(chord);
    EXPECT_NE(run.output.find("LAP TIME =  2:25.0"), std::string::npos)
        << ::testing::PrintToString(chord) << "\n"
        << run.output;
  }
}

TEST(HeadlessRun, ManyPageVisitsAndEntriesEndCleanly) {
  std::string keys = "i\r";
  for (int i = 0; i < 3000; ++i) keys += "a h c r 260\r3.75\r6";  // no visit grows the stack
  keys += "\x1b";
  const testing::ProgramRun run = run_program(VELTRANO_PROGRAM, keys);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("LAP TIME =  0:45.0"), std::string::npos);
}

TEST(HeadlessRun, FailedReadsAndWritesAreSaidAndEndWithStatus1) {
  struct Case {
    const char* redirections;
    const char* errors;
  };
  const Case cases[] = {
      {"< /", "veltrano: reading standard input: Is a directory\n"},
      {"<&-", "veltrano: reading standard input: Bad file descriptor\n"},          // closed
      {"0>/dev/null", "veltrano: reading standard input: Bad file descriptor\n"},  // write-only
      {">&-", "veltrano: writing standard output: Bad file descriptor\n"},
      {"> /dev/full", "veltrano: writing standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run =
        run_program(VELTRANO_PROGRAM, "i\r", "LC_ALL=C.UTF-8", c.redirections);
    EXPECT_EQ(run.status, 1) << c.redirections;
    EXPECT_EQ(run.errors, c.errors) << c.redirections;
  }
}

// The last screen to an output left non-blocking and full by another program:
// waited for, all of it.
TEST(HeadlessRun, ANonBlockingOutputIsWaitedOn) {
  // Under an emulator the process watched is the emulator's, not the program's.
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  const std::string keys = "i\r3.75\r260\r6";
  const testing::ProgramRun run = testing::run_program_into_full_pipe(VELTRANO_PROGRAM, keys, "");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, run_program(VELTRANO_PROGRAM, keys).output);
}

// The line about keys that ran out inside an answer, to a standard error left
// non-blocking and full by another program: waited for, as the screen is.
TEST(HeadlessRun, ANonBlockingErrorOutputIsWaitedOn) {
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  const testing::ProgramRun run = testing::run_program_into_full_pipe(
      VELTRANO_PROGRAM, "i\r1", "", std::string::npos, STDERR_FILENO);
  EXPECT_EQ(run.status, kInsideAnswer);
  EXPECT_EQ(run.errors,
            "veltrano: standard input ended inside an answer (Enter is \\r, not a line feed)\n");
  EXPECT_EQ(run.output, run_program(VELTRANO_PROGRAM, "i\r1").output);
}

// Whether the process sleeps in the program (past its exec): waiting for input.
bool asleep_in_program(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  const std::string command_line = read_file(proc + "/cmdline");         // NUL-separated
  if (command_line.rfind(std::string("sh\0", 3), 0) == 0) return false;  // not yet exec'd
  if (command_line.find(VELTRANO_PROGRAM) == std::string::npos) return false;
  const std::string stat = read_file(proc + "/stat");
  const size_t after_name = stat.rfind(") ");
  return after_name != std::string::npos && stat[after_name + 2] == 'S';
}

// Standard input left non-blocking and still empty: the program waits for its
// keys and does not take the empty pipe for the end.
TEST(HeadlessRun, ANonBlockingInputIsWaitedOn) {
  // Under an emulator the process watched is the emulator's, not the program's.
  if (std::string(VELTRANO_PROGRAM_LAUNCHER).size() > 0) GTEST_SKIP() << "needs a native program";
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  char output[] = "/tmp/veltrano-test-XXXXXX";
  const int output_fd = mkstemp(output);
  ASSERT_GE(output_fd, 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(keys[0], STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    close(keys[0]);
    close(keys[1]);
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::string command = "exec " VELTRANO_PROGRAM_LAUNCHER " '" VELTRANO_PROGRAM "'";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(keys[0]);
  close(output_fd);
  int status = 0;
  pid_t ended = 0;
  // A look now and then, not a spin; a program that never waits fails the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && !asleep_in_program(pid) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (ended == 0 && !asleep_in_program(pid)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "never waited for its input";
  }
  EXPECT_EQ(ended, 0) << "ended on an empty non-blocking input";
  const std::string typed = "i\r145\r";
  EXPECT_EQ(write(keys[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  close(keys[1]);
  if (ended == 0) waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(read_file(output).find("LAP TIME =  0:45.0"), std::string::npos);
  std::remove(output);
}

// The input's system calls answered from a script.
class ScriptedCalls : public InputCalls {
 public:
  // What each read gives: its bytes ("" for the end) or the errno it fails with.
  std::deque<std::variant<std::string, int>> reads;
  // What each wait gives: 1 ready, 0 timed out, or minus the errno it fails with.
  // Ready once they run out.
  std::deque<int> waits;
  std::vector<int> wait_timeouts;

  ssize_t read(int, std::span<char> buffer) override {
    if (reads.empty()) return 0;
    const std::variant<std::string, int> next = reads.front();
    reads.pop_front();
    if (const int* error = std::get_if<int>(&next)) {
      errno = *error;
      return -1;
    }
    return static_cast<ssize_t>(std::get<std::string>(next).copy(buffer.data(), buffer.size()));
  }
  int poll_input(int, int timeout_ms) override {
    wait_timeouts.push_back(timeout_ms);
    if (waits.empty()) return 1;
    const int next = waits.front();
    waits.pop_front();
    if (next >= 0) return next;
    errno = -next;
    return -1;
  }
};

// A signal during a read or a wait is no input and no end: the call is made
// again, and a timed wait waits what is left of its time.
TEST(HeadlessInput, ASignalIsWaitedThrough) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    std::optional<milliseconds> timeout;
    std::deque<std::variant<std::string, int>> reads;
    std::deque<int> waits;
    InputRead::Kind kind;
    std::string bytes;
  };
  const Case cases[] = {
      {"a signal during the read", std::nullopt, {EINTR, "ab"}, {}, InputRead::kBytes, "ab"},
      {"signals, then the end", std::nullopt, {EINTR, EINTR, ""}, {}, InputRead::kEnded, ""},
      {"a signal waiting on a non-blocking input",
       std::nullopt,
       {EAGAIN, "x"},
       {-EINTR, 1},
       InputRead::kBytes,
       "x"},
      {"a signal in a timed wait", milliseconds(25), {"x"}, {-EINTR, 1}, InputRead::kBytes, "x"},
      {"a signal, then the time runs out",
       milliseconds(25),
       {},
       {-EINTR, 0},
       InputRead::kNothing,
       ""},
      {"a look that finds nothing", milliseconds(0), {}, {0}, InputRead::kNothing, ""},
      {"nothing yet on a non-blocking input",
       milliseconds(0),
       {EAGAIN},
       {1, 0},
       InputRead::kNothing,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedCalls calls;
    calls.reads = c.reads;
    calls.waits = c.waits;
    HeadlessInput input(0, calls);
    char buffer[16];
    const InputRead read = input.read(buffer, c.timeout);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(std::string(buffer, read.kind == InputRead::kBytes ? read.size : 0), c.bytes);
    EXPECT_TRUE(calls.reads.empty() && calls.waits.empty()) << "stopped before the script's end";
    for (const int timeout : calls.wait_timeouts) {
      if (c.timeout) {
        EXPECT_TRUE(timeout >= 0 && timeout <= c.timeout->count()) << timeout;
      } else {
        EXPECT_EQ(timeout, -1);
      }
    }
  }
}

TEST(HeadlessInput, SignalsAmongReadsLoseNoKey) {
  ScriptedCalls calls;
  calls.reads = {"1", EINTR, "2", EINTR, EINTR, "\x1b", EINTR, "[D", ""};
  HeadlessInput input(0, calls);
  InputKeys keys(input, KeyDecoder(true));
  EXPECT_EQ(keys.wait_key(), '1');
  EXPECT_EQ(keys.wait_key(), '2');
  EXPECT_EQ(keys.wait_key(), kKeyLeft);  // the sequence's rest came after the signal
  EXPECT_THROW(keys.wait_key(), ProgramExit);
}

TEST(HeadlessInput, AFailedReadIsSaid) {
  ScriptedCalls calls;
  calls.reads = {EIO};
  HeadlessInput input(0, calls);
  char buffer[16];
  EXPECT_THROW(input.read(buffer, std::nullopt), std::system_error);
}

}  // namespace
}  // namespace veltrano
