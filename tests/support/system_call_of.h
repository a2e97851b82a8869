// The system call a process is blocked in, as /proc tells it.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace veltrano::testing {

// The call's number, or -1 while the process runs or is gone. A running
// process's file says "running": read as a number, that is 0, which is read's
// own number on x86-64, so the word is told apart first.
inline int system_call_of(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string first;
  if (!(file >> first) || first.empty() ||
      first.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoi(first);
}

}  // namespace veltrano::testing
