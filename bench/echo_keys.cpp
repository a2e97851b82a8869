// The least a terminal program can do with a key: the terminal made raw, each
// burst read back out as it came, until ESC. What CPU per typed key is held
// against.
#include <termios.h>
#include <unistd.h>

#include <cstring>

int main() {
  termios user{};
  if (tcgetattr(STDIN_FILENO, &user) != 0) return 1;
  termios raw = user;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0 || write(STDOUT_FILENO, buffer, static_cast<size_t>(n)) != n) break;
    if (std::memchr(buffer, '\x1b', static_cast<size_t>(n)) != nullptr) break;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &user);
  return 0;
}
