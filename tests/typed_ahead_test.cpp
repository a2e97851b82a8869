#include "term/typed_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

termios with_input_flags(tcflag_t flags) {
  termios modes{};
  modes.c_iflag = flags;
  return modes;
}

// What the reads give after `waiting` bytes were typed ahead through modes
// with these input flags.
std::vector<std::string> restored(tcflag_t flags, size_t waiting, std::vector<std::string> reads) {
  TypedAhead typed_ahead(with_input_flags(flags), waiting);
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

// Counted with the modes that translate stopped: those modes keep the rest of
// the user's, so the lines typed ahead stay as the kernel holds them.
TEST(TypedAhead, CountedWithOnlyTheTranslationStopped) {
  termios user{};
  user.c_iflag = ICRNL | IXON | INLCR;
  user.c_lflag = ICANON | ECHO | ISIG;
  const termios counting = TypedAhead::stops_translating(user);
  EXPECT_EQ(counting.c_iflag, tcflag_t{IXON | INLCR});
  EXPECT_EQ(counting.c_lflag, user.c_lflag);
  EXPECT_TRUE(TypedAhead::translates(user));
  EXPECT_FALSE(TypedAhead::translates(counting));
  EXPECT_FALSE(TypedAhead::translates(with_input_flags(ICRNL | IGNCR)));
}

TEST(TypedAhead, NothingTypedAheadChangesNothing) {
  TypedAhead none;
  std::string read = "\n\r\n";
  none.restore(read);
  EXPECT_EQ(read, "\n\r\n");
}

}  // namespace
}  // namespace veltrano
