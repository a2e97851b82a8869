// Runs the built program headless: a key script in, the last screen out.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/text.h"

namespace veltrano::testing {

struct ProgramRun {
  int status;  // exit status, or -1 when it did not exit normally
  std::string output;
  std::string errors;  // what it wrote on standard error
};

// `redirections` (shell text) come last, so they replace the standard ones;
// `arguments` are shell text too.
inline ProgramRun run_program(const std::string& program, const std::string& keys,
                              const std::string& environment = "LC_ALL=C.UTF-8",
                              const std::string& redirections = "",
                              const std::string& arguments = "") {
  char dir_template[] = "/tmp/veltrano-test-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  const std::string input = dir + "/keys";
  const std::string output = dir + "/screen";
  const std::string errors = dir + "/errors";
  std::ofstream(input, std::ios::binary) << keys;
  const std::string command = "env " + environment + " " VELTRANO_PROGRAM_LAUNCHER " '" + program +
                              "' " + arguments + " < '" + input + "' > '" + output + "' 2> '" +
                              errors + "' " + redirections;
  const int raw = std::system(command.c_str());
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(output), read_file(errors)};
  std::remove(input.c_str());
  std::remove(output.c_str());
  std::remove(errors.c_str());
  rmdir(dir.c_str());
  return run;
}

}  // namespace veltrano::testing
