// The program in a real terminal: a tmux server of its own per test.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/text.h"

namespace veltrano::testing {

inline std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

class TmuxSession {
 public:
  // Starts `command` (a shell command line) in a terminal of the given size.
  // The wrapper records the terminal modes before and after, and the status;
  // what is sent to the terminal is recorded from the start.
  TmuxSession(const std::string& command, int width, int height, const std::string& term) {
    static int count = 0;
    server_ = "veltrano-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    char dir_template[] = "/tmp/veltrano-tmux-XXXXXX";
    dir_ = mkdtemp(dir_template);
    std::ofstream(dir_ + "/wrapper") << "stty -g > " << dir_ << "/before\n"
                                     << "echo $$ > " << dir_ << "/pid\n"
                                     << "export TERM=" << term << " LC_ALL=C.UTF-8\n"
                                     << "( exec " << command << " )\n"
                                     << "echo $? > " << dir_ << "/status\n"
                                     << "stty -g > " << dir_ << "/after\n"
                                     << "tmux -L " << server_ << " wait-for -S done\n"
                                     << "sleep 60\n";
    tmux("-f /dev/null new-session -d -x " + std::to_string(width) + " -y " +
         std::to_string(height) + " 'sh " + dir_ + "/wrapper' \\; set -g escape-time 0" +
         " \\; pipe-pane -O 'cat > " + dir_ + "/output'");
  }
  ~TmuxSession() {
    tmux("kill-server");
    // A folder left behind in /tmp harms nothing, and a destructor has no one to tell.
    [[maybe_unused]] const int removed = std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string tmux(const std::string& arguments) const {
    return shell_output("tmux -L " + server_ + " " + arguments + " 2>/dev/null");
  }
  void send(const std::string& keys) const { tmux("send-keys " + keys); }
  void send_literal(const std::string& text) const { tmux("send-keys -l '" + text + "'"); }

  // The visible screen, each line without trailing blanks.
  std::string screen() const {
    std::istringstream lines(tmux("capture-pane -p"));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
      out += without_trailing_blanks(line);
      out += '\n';
    }
    return out;
  }

  // Polls the screen until `predicate` holds, for at most ten seconds.
  template <typename Predicate>
  bool wait_for_screen(Predicate predicate, std::string* last = nullptr) const {
    return poll_until([this] { return screen(); }, predicate, last);
  }
  bool wait_for_text(const std::string& text) const {
    return wait_for_screen([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

  // Waits (ten seconds at most) for the program to end; its exit status, or -1.
  int wait_for_exit() const {
    shell_output("timeout 10 tmux -L " + server_ + " wait-for done");
    const std::string status = read_file(dir_ + "/status");
    return status.empty() ? -1 : std::atoi(status.c_str());
  }
  bool has_exited() const { return !read_file(dir_ + "/status").empty(); }
  bool modes_restored() const {
    const std::string before = read_file(dir_ + "/before");
    return !before.empty() && before == read_file(dir_ + "/after");
  }
  // The program's process id (the wrapper execs it in a subshell); "" when there is none.
  std::string program_pid() const {
    const int wrapper = std::atoi(read_file(dir_ + "/pid").c_str());
    if (wrapper <= 0) return {};
    const int pid = std::atoi(shell_output("pgrep -P " + std::to_string(wrapper)).c_str());
    return pid > 0 ? std::to_string(pid) : std::string();
  }

  // Everything the program has sent to the terminal.
  std::string output() const { return read_file(dir_ + "/output"); }
  // Polls the recorded output until `predicate` holds, for at most ten seconds.
  template <typename Predicate>
  bool wait_for_output(Predicate predicate) const {
    return poll_until([this] { return output(); }, predicate, nullptr);
  }

 private:
  template <typename Source, typename Predicate>
  static bool poll_until(Source text_now, Predicate predicate, std::string* last) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    do {
      text = text_now();
      if (predicate(text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    if (last) *last = text;
    return false;
  }

  std::string server_;
  std::string dir_;
};

}  // namespace veltrano::testing
