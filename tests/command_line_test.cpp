#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

CommandLine read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "veltrano");
  arguments.push_back(nullptr);
  return read_command_line(static_cast<int>(arguments.size()) - 1, arguments.data());
}

std::string refusal(const std::string& what) {
  return "veltrano: " + what + "\nTry 'veltrano --help' for more information.\n";
}

TEST(CommandLine, Table) {
  const std::string usage = read({"--help"}).text;
  ASSERT_EQ(usage.rfind("Usage: veltrano [--help | --version]\n", 0), 0u);
  struct Case {
    std::vector<const char*> arguments;
    CommandLine::Action action;
    std::string text;
    int status;
  };
  const Case cases[] = {
      {{}, CommandLine::kRun, "", 0},
      {{"--help"}, CommandLine::kPrint, usage, 0},
      {{"-h"}, CommandLine::kPrint, usage, 0},
      {{"--version"}, CommandLine::kPrint, "veltrano " VELTRANO_VERSION "\n", 0},
      {{"--help", "--bogus"}, CommandLine::kPrint, usage, 0},  // the first argument decides
      {{"--version", "-h"}, CommandLine::kPrint, "veltrano " VELTRANO_VERSION "\n", 0},
      {{"--bogus"}, CommandLine::kRefuse, refusal("unknown option '--bogus'"), 2},
      {{"--bogus", "--help"}, CommandLine::kRefuse, refusal("unknown option '--bogus'"), 2},
      {{"--hel"}, CommandLine::kRefuse, refusal("unknown option '--hel'"), 2},  // no abbreviation
      {{"--help=x"}, CommandLine::kRefuse, refusal("unknown option '--help=x'"), 2},
      {{"-hv"}, CommandLine::kRefuse, refusal("unknown option '-hv'"), 2},
      {{"-H"}, CommandLine::kRefuse, refusal("unknown option '-H'"), 2},
      {{"-v"}, CommandLine::kRefuse, refusal("unknown option '-v'"), 2},
      {{"--"}, CommandLine::kRefuse, refusal("unknown option '--'"), 2},
      {{"-"}, CommandLine::kRefuse, refusal("unexpected argument '-'"), 2},
      {{"lap"}, CommandLine::kRefuse, refusal("unexpected argument 'lap'"), 2},
      {{""}, CommandLine::kRefuse, refusal("unexpected argument ''"), 2},
      // Bytes that would act on a terminal are shown, not sent.
      {{"--\x1b[2J"}, CommandLine::kRefuse, refusal("unknown option '--\\x1b[2J'"), 2},
      {{"-\x7f\n"}, CommandLine::kRefuse, refusal("unknown option '-\\x7f\\x0a'"), 2},
      {{"--h\xc3\xb6he"}, CommandLine::kRefuse, refusal("unknown option '--h\\xc3\\xb6he'"), 2},
  };
  for (const Case& c : cases) {
    const CommandLine got = read(c.arguments);
    const std::string name = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(got.action, c.action) << name;
    EXPECT_EQ(got.text, c.text) << name;
    EXPECT_EQ(got.status, c.status) << name;
  }
}

TEST(CommandLine, NoArgumentVectorAtAllRuns) {
  const char* const none[] = {nullptr};
  EXPECT_EQ(read_command_line(0, none).action, CommandLine::kRun);
}

TEST(CommandLine, UsageSaysWhatUsersLookFor) {
  const std::string usage = read({"-h"}).text;
  for (const char* part : {"kart racers", "keys", "standard input is not a terminal",
                           "printf 'i\\r3.75\\r260\\r6' | veltrano", "man veltrano"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace veltrano
