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

inline std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TmuxSession {
 public:
  // Starts `command` (a shell command line) in a terminal of the given size.
  // The wrapper records the terminal modes before and after, and the status.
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
         std::to_string(height) + " 'sh " + dir_ + "/wrapper' \\; set -g escape-time 0");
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
      out += line.substr(0, line.find_last_not_of(' ') + 1);
      out += '\n';
    }
    return out;
  }

  // Polls the screen until `predicate` holds, for at most ten seconds.
  template <typename Predicate>
  bool wait_for_screen(Predicate predicate, std::string* last = nullptr) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    do {
      text = screen();
      if (predicate(text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    if (last) *last = text;
    return false;
  }
  bool wait_for_text(const std::string& text) const {
    return wait_for_screen([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

  // Waits (ten seconds at most) for the program to end; its exit status, or -1.
  int wait_for_exit() const {
    shell_output("timeout 10 tmux -L " + server_ + " wait-for done");
    const std::string status = file_text(dir_ + "/status");
    return status.empty() ? -1 : std::atoi(status.c_str());
  }
  bool has_exited() const { return !file_text(dir_ + "/status").empty(); }
  bool modes_restored() const {
    const std::string before = file_text(dir_ + "/before");
    return !before.empty() && before == file_text(dir_ + "/after");
  }
  // The program's process id (the wrapper execs it in a subshell).
  std::string program_pid() const {
    return shell_output("pgrep -P " + file_text(dir_ + "/pid") + " | head -n 1");
  }

 private:
  std::string server_;
  std::string dir_;
};

}  // namespace veltrano::testing
