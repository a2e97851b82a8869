// A minimal curses program: the screen taken, each key read and a typed
// character shown, Backspace rubbing the one before out, until ESC. What a
// terminal session's memory and a typed key's instructions are held against,
// beside the echo program (the least a terminal program can do).
#include <curses.h>

int main() {
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  for (;;) {
    const int key = getch();
    if (key == 27 || key == ERR) break;
    if (key == 127 || key == 8 || key == KEY_BACKSPACE) {
      int row = 0, column = 0;
      getyx(stdscr, row, column);
      if (column > 0) {
        mvaddch(row, column - 1, ' ');
        move(row, column - 1);
      }
    } else if (key >= ' ' && key < 127) {
      addch(static_cast<chtype>(key));
    }
    refresh();
  }
  endwin();
  return 0;
}
