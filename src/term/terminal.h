// The real terminal from start to end: checked before it is touched, given
// back on every way out.
#pragma once

#include <string>
#include <string_view>

#include "term/typed_ahead.h"

namespace veltrano {

class TerminalSession {
 public:
  // Checks the terminal and, when it can be used, reads its terminfo entry
  // (once, for the whole run), puts it in raw mode and takes its screen.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Why the terminal cannot be used; empty while the session runs.
  const std::string& problem() const { return problem_; }
  // The exit status for the problem: 2 for a terminal that cannot be used, 1
  // when it could not be set up.
  int problem_status() const { return problem_status_; }
  // The keys that were waiting when the terminal was taken.
  const TypedAhead& typed_ahead() const { return typed_ahead_; }

 private:
  std::string problem_;
  int problem_status_ = 0;
  TypedAhead typed_ahead_;
  bool started_ = false;
};

}  // namespace veltrano
