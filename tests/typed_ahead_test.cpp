#include "term/typed_ahead.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace veltrano {
namespace {

termios with_flags(tcflag_t input, tcflag_t local = 0) {
  termios modes{};
  modes.c_iflag = input;
  modes.c_lflag = local;
  return modes;
}

// What the reads give after `waiting` bytes were typed ahead through modes
// with these input (and local) flags.
std::vector<std::string> restored(tcflag_t flags, size_t waiting, std::vector<std::string> reads,
                                  tcflag_t local = 0) {
  TypedAhead typed_ahead(with_flags(flags, local), waiting);
  for (std::string& read : reads) typed_ahead.restore(read);
  return reads;
}

TEST(TypedAhead, EntersTheUsersModesMadeLineFeedsAreEntersAgain) {
  using Reads = std::vector<std::string>;
  const struct {
    const char* name;
    tcflag_t flags;
    size_t waiting;
    Reads reads;
    Reads gives;
  } cases[] = {
      {"a cooked terminal", ICRNL, 6, {"i\n45\n"}, {"i\r45\r"}},
      {"over several reads", ICRNL, 4, {"i\n", "4\n", "\n"}, {"i\r", "4\r", "\n"}},
      {"a read past the bytes waiting", ICRNL, 2, {"i\n4\n"}, {"i\r4\n"}},  // typed after
      {"nothing waiting", ICRNL, 0, {"\n"}, {"\n"}},
      {"modes that keep Enter", 0, 6, {"i\n45\n"}, {"i\n45\n"}},
      {"modes that drop Enter: the line feeds are Ctrl-J's", ICRNL | IGNCR, 2, {"\n\r"}, {"\n\r"}},
      {"modes that swap the two: Enter, and Ctrl-J made Enter",
       ICRNL | INLCR,
       2,
       {"\r\n"},
       {"\r\r"}},
  };
  for (const auto& c : cases) EXPECT_EQ(restored(c.flags, c.waiting, c.reads), c.gives) << c.name;
}

// However the reads cut the bytes (one at a time, a few, all at once), the
// same bytes are put back: those the user's modes read, and no more.
TEST(TypedAhead, ReadsOfEverySizeGiveTheSameBytes) {
  using namespace std::string_literals;
  const struct {
    tcflag_t local;
    std::string typed;
    size_t waiting;
    std::string gives;
  } cases[] = {
      {0, "i\n3.75\n260\n6\n\n", 12, "i\r3.75\r260\r6\n\n"},
      {ICANON, "\0"s "i\n\0"s "60\n6\n", 6, "\0"s "i\r\0"s "60\r6\n"},
  };
  for (const auto& c : cases) {
    for (size_t size = 1; size <= c.typed.size(); ++size) {
      std::vector<std::string> reads;
      for (size_t at = 0; at < c.typed.size(); at += size) reads.push_back(c.typed.substr(at, size));
      std::string joined;
      for (const std::string& read : restored(ICRNL, c.waiting, reads, c.local)) joined += read;
      EXPECT_EQ(joined, c.gives) << "reads of " << size;
    }
  }
}

// A cooked terminal's Ctrl-D ends a line and leaves a NUL in its place, which
// its count of the bytes waiting leaves out: the Enter after it is still one
// of those the user's modes read.
TEST(TypedAhead, ANulThatCtrlDLeftIsNotCounted) {
  using Reads = std::vector<std::string>;
  using namespace std::string_literals;
  const struct {
    const char* name;
    size_t waiting;
    Reads reads;
    Reads gives;
  } cases[] = {
      {"Ctrl-D first", 3, {"\0"s "60\n6"}, {"\0"s "60\r6"}},
      {"Ctrl-D inside a line", 3, {"6\0"s "0\n\n"}, {"6\0"s "0\r\n"}},  // then Ctrl-J
      {"Ctrl-D twice", 3, {"\0\0"s "\n", "4\n"}, {"\0\0"s "\r", "4\r"}},
      {"Ctrl-D at the end", 3, {"60\n\0"s "\n"}, {"60\r\0"s "\n"}},
      {"across reads", 3, {"\0"s, "6", "0\n", "\n"}, {"\0"s, "6", "0\r", "\n"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(restored(ICRNL, c.waiting, c.reads, ICANON), c.gives) << c.name;
  // Without whole lines every byte is counted, a NUL too.
  EXPECT_EQ(restored(ICRNL, 2, {"\0\n\n"s}), Reads{"\0\r\n"s});
}

// How many bytes the terminal on `fd` holds for reading, once at least
// `least` (ten seconds at most: the kernel takes typed bytes in on its own).
int waiting_once(int fd, int least) {
  int waiting = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ioctl(fd, FIONREAD, &waiting) == 0 && waiting < least &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return waiting;
}

// What the terminal on `fd` holds, read in the program's modes (raw).
std::string read_in_the_programs_modes(int fd, const termios& user) {
  termios raw = user;
  cfmakeraw(&raw);
  std::string bytes(16, '\0');
  const ssize_t n = tcsetattr(fd, TCSANOW, &raw) == 0 ? read(fd, bytes.data(), bytes.size()) : -1;
  bytes.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
  return bytes;
}

// On a real terminal, as the program takes it: keys typed into the cooked
// terminal, counted with the translation stopped, then read raw. The lines
// typed ahead stay whole lines while they are counted, the keys typed
// meanwhile come as typed (an Enter stays an Enter and ends no line), and
// once restored every key reads as it was typed.
TEST(TypedAhead, CountedThroughTheUsersModesWithoutTheTranslation) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios user{};
  tcgetattr(slave, &user);
  ASSERT_TRUE(TypedAhead::translates(user)) << "a new terminal is cooked";
  ASSERT_EQ(write(master, "i\r60\r6", 6), 6);
  ASSERT_EQ(waiting_once(slave, 5), 5) << "the two whole lines";

  const termios counting = TypedAhead::stops_translating(user);
  EXPECT_FALSE(TypedAhead::translates(counting));
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &counting), 0);
  EXPECT_EQ(waiting_once(slave, 5), 5) << "still counted as whole lines";
  ASSERT_EQ(write(master, "\r7\n", 3), 3);  // typed while the bytes are counted
  ASSERT_EQ(waiting_once(slave, 9), 9);

  std::string read_raw = read_in_the_programs_modes(slave, user);
  EXPECT_EQ(read_raw, "i\n60\n6\r7\n") << "the Enter typed meanwhile came as typed";
  TypedAhead(user, 5).restore(read_raw);
  EXPECT_EQ(read_raw, "i\r60\r6\r7\n");
  close(master);
  close(slave);
}

// On a real terminal: `60` Enter `6` after a Ctrl-D is read as typed, the
// Enter an Enter, whatever the NUL the Ctrl-D left.
TEST(TypedAhead, AfterACtrlDOnARealTerminalTheEntersStayEnters) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios user{};
  tcgetattr(slave, &user);
  ASSERT_EQ(write(master, "\x04" "60\r6", 5), 5);
  const termios counting = TypedAhead::stops_translating(user);
  ASSERT_EQ(waiting_once(slave, 3), 3);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &counting), 0);
  const size_t waiting = static_cast<size_t>(waiting_once(slave, 3));
  std::string read_raw = read_in_the_programs_modes(slave, user);
  TypedAhead(user, waiting).restore(read_raw);
  EXPECT_EQ(read_raw, std::string("\0" "60\r6", 5));
  close(master);
  close(slave);
}

TEST(TypedAhead, NothingTypedAheadChangesNothing) {
  TypedAhead none;
  std::string read = "\n\r\n";
  none.restore(read);
  EXPECT_EQ(read, "\n\r\n");
}

}  // namespace
}  // namespace veltrano
