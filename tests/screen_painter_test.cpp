/*
 * Replays the bytes a painter emits on a small in-memory terminal and compares the result, cell by
 * cell, with the screen that was meant to be shown; other tests pin the exact bytes for small
 * changes. A paint takes the wanted screen, the screen shown before (null for a full draw) and a
 * string for the output. The painter remembers the terminal's cursor and colours between paints,
 * so one painter has to see the updates in order, each with the screen last painted as its
 * "before". The terminfo library is process-wide state: it is loaded once for the whole run, and
 * tests that close it load it again before they end.
 */
#include "term/screen_painter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "screen/glyphs.h"
#include "screen/shown_screen.h"

namespace veltrano {
namespace {

// The painter makes its strings through the terminfo library, as the program does.
class TerminfoLoaded : public ::testing::Environment {
 public:
  // An empty string means the library loaded. A fatal failure in a global set-up makes GoogleTest
  // skip the tests, so a missing library shows up once, here.
  void SetUp() override { ASSERT_EQ(load_terminfo(), ""); }
};
// Initialising a namespace-scope variable registers the environment before main runs the tests.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const ::testing::Environment* const kTerminfoLoaded =
    ::testing::AddGlobalTestEnvironment(new TerminfoLoaded);

// An xterm-like entry; the variations below take away what some terminals lack.
TerminalCapabilities xterm_like(int colors = 256, bool bce = true) {
  TerminalCapabilities c;
  // The %i adds one to both parameters, so zero-based row 5 and column 19 come out as 6;20.
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.cuf = "\x1b[%p1%dC";
  c.cuf1 = "\x1b[C";
  c.cub = "\x1b[%p1%dD";
  c.cub1 = std::string(1, '\b');  // one character: GCC 12 warns wrongly of an overlap otherwise
  c.cud = "\x1b[%p1%dB";
  c.cud1 = std::string(1, '\n');
  c.cuu = "\x1b[%p1%dA";
  c.cuu1 = "\x1b[A";
  c.cr = std::string(1, '\r');
  c.clear = "\x1b[H\x1b[2J";
  c.ed = "\x1b[J";
  c.el = "\x1b[K";
  c.sgr0 = "\x1b[m";
  c.bold = "\x1b[1m";
  // Indexes below 8 use 30 to 37, those below 16 use 90 to 97, and the rest use the 38;5 form: 7
  // gives 37 and 15 gives 97. With eight colours only the first form exists, and brightness has to
  // come from bold.
  c.setaf = colors > 8 ? "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"
                       : "\x1b[3%p1%dm";
  c.setab = colors > 8 ? "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"
                       : "\x1b[4%p1%dm";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.cvvis = "\x1b[?12;25h";
  c.ss = "\x1b[%p1%d q";
  c.colors = colors;
  // With bce an erased cell takes the current background; without it the cell falls back to the
  // terminal's own.
  c.bce = bce;
  // Writing the last column wraps by itself, but with xenl the wrap waits for the next character,
  // so the bottom right cell can be filled without scrolling.
  c.am = true;
  c.xenl = true;
  return c;
}

// The moves of a VT52, as its entry has them: one-step moves that all differ
// from one another, a cursor address, and no moves with a count.
TerminalCapabilities vt52_moves() {
  TerminalCapabilities c = xterm_like();
  // Empty strings stand for capabilities the terminal lacks.
  c.hpa = c.vpa = c.cuf = c.cub = c.cud = c.cuu = "";
  // Each zero-based coordinate is sent as one byte, with a space (32) added. Row 17, column 40 is
  // 16 and 39, which gives 48 and 71, the characters 0 and G.
  c.cup = "\x1bY%p1%' '%+%c%p2%' '%+%c";
  // Octal escapes are needed here: C, D, B and A are hexadecimal digits, so a \x1b before them
  // would swallow the letter. An octal escape ends after three digits.
  c.cuf1 = "\033C";
  c.cub1 = "\033D";
  c.cud1 = "\033B";
  c.cuu1 = "\033A";
  return c;
}

// Just enough of a terminal to replay what the painter sends for the entry above.
class FakeTerminal {
 public:
  // `xenl` false: writing the last column wraps at once, and on the bottom row
  // scrolls the whole terminal.
  FakeTerminal(int rows, int columns, bool bce, bool xenl = true)
      : rows_(rows), columns_(columns), bce_(bce), xenl_(xenl), cells_(rows * columns) {
    // The filler is neither blank nor coloured like the screen, so a cell that a full draw forgets
    // fails the comparison instead of passing as a blank.
    for (Shown& cell : cells_) cell.character = '#';  // what was there before
  }

  // Cursor, pen and pending wrap last from one call to the next, but the parse position does not:
  // an escape sequence or a UTF-8 character must arrive whole within one call.
  void feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        // The index returned is that of the last byte of the sequence; the loop's own increment
        // then steps past it.
        i = escape(bytes, i + 1);
      } else if (c == '\r') {
        column_ = 0;
      } else if (c == '\n') {
        // A line feed keeps the column and stops at the bottom row without scrolling, which is
        // what a move down by cud1 relies on.
        row_ = std::min(row_ + 1, rows_ - 1);
      } else if (c == '\b') {
        column_ = std::max(column_ - 1, 0);
      } else {
        char32_t ch = c;
        // The lead byte tells how many continuation bytes follow, and the shifted mask keeps its
        // payload bits. For c2 a7 one byte follows: c2 & 1f is 2, then 2 << 6 | 27 gives a7, the
        // section sign.
        int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (more > 0) ch = c & (0x3f >> more);
        for (; more > 0; --more) ch = ch << 6 | (static_cast<unsigned char>(bytes[++i]) & 0x3f);
        put(ch);
      }
    }
  }

  // Serves both as a cell and as the pen. Its defaults are the state after an attribute reset,
  // which is why code 0 in an m sequence just assigns a fresh one.
  struct Shown {
    char32_t character = ' ';
    int foreground = -1;  // -1: the terminal's own colours
    int background = -1;
    bool bold = false;
  };
  // Row and column count from one, as on the screen: row 2, column 1 of an 80-column terminal is
  // index 80. The range is not checked.
  const Shown& at(int row, int column) const { return cells_[(row - 1) * columns_ + column - 1]; }
  int row() const { return row_ + 1; }
  int column() const { return column_ + 1; }
  bool cursor_visible() const { return visible_; }
  int shape() const { return shape_; }

 private:
  // Reads one sequence, with i at the byte after the escape, and returns the index of the last
  // byte used. A byte other than [ is consumed and otherwise ignored.
  size_t escape(const std::string& b, size_t i) {
    if (i >= b.size() || b[i] != '[') return i;
    ++i;
    const bool private_mode = i < b.size() && b[i] == '?';
    if (private_mode) ++i;
    // Starting with a single zero makes a missing parameter read as 0, so "[H" gives {0} and
    // "[6;20H" gives {6, 20}.
    std::vector<int> p{0};
    for (; i < b.size(); ++i) {
      const char c = b[i];
      if (c >= '0' && c <= '9') {
        p.back() = p.back() * 10 + (c - '0');
      } else if (c == ';') {
        p.push_back(0);
      } else if (c == ' ' && i + 1 < b.size() && b[i + 1] == 'q') {
        // The cursor shape is the one sequence with a space before its last letter. It returns one
        // further on, at the q, and does not pass through final(), so a pending wrap stays
        // pending.
        shape_ = p[0];
        return i + 1;
      } else {
        final(c, p, private_mode);
        return i;
      }
    }
    return i;
  }
  void final(char c, const std::vector<int>& p, bool private_mode) {
    // A missing or zero count moves by one. Erasing and attributes read the raw parameters
    // instead, because 0 has a meaning of its own there.
    const int n = std::max(p[0], 1);
    // A sequence handled here cancels a waiting wrap while the cursor stays in the last column, so
    // the next character overwrites that column unless a move comes first.
    pending_ = false;
    switch (c) {
      case 'H':
        row_ = std::max(p[0], 1) - 1;
        // A missing column means the first, so a bare H goes home.
        column_ = p.size() > 1 ? std::max(p[1], 1) - 1 : 0;
        break;
      case 'G':
        column_ = n - 1;
        break;
      case 'd':
        row_ = n - 1;
        break;
      case 'C':
        column_ = std::min(column_ + n, columns_ - 1);
        break;
      case 'D':
        column_ = std::max(column_ - n, 0);
        break;
      case 'B':
        row_ = std::min(row_ + n, rows_ - 1);
        break;
      case 'A':
        row_ = std::max(row_ - n, 0);
        break;
      case 'K':
        // Erasing leaves the cursor where it is.
        for (int x = column_; x < columns_; ++x) erase(row_, x);
        break;
      case 'J':  // 2: all; otherwise from the cursor on
        // Without the 2, the cursor's row is erased from its column and the rows below from their
        // start. The cursor does not move in either form, which is why the clear string goes home
        // first.
        for (int y = p[0] == 2 ? 0 : row_; y < rows_; ++y)
          for (int x = p[0] == 2 || y > row_ ? 0 : column_; x < columns_; ++x) erase(y, x);
        break;
      case 'm':
        // Parameters take effect from left to right, and a bare m is a reset. The 38;5 and 48;5
        // forms are not understood; the colour strings above do not produce them for indexes below
        // 16.
        for (size_t k = 0; k < p.size(); ++k) {
          const int v = p[k];
          if (v == 0) pen_ = Shown{};
          if (v == 1) pen_.bold = true;
          if (v >= 30 && v <= 37) pen_.foreground = v - 30;
          if (v >= 90 && v <= 97) pen_.foreground = v - 90 + 8;
          if (v >= 40 && v <= 47) pen_.background = v - 40;
          if (v >= 100 && v <= 107) pen_.background = v - 100 + 8;
          if (v == 39) pen_.foreground = -1;
          if (v == 49) pen_.background = -1;
        }
        break;
      case 'l':
      case 'h':
        // Only the last parameter is looked at: ?12l leaves visibility alone, while ?25h and
        // ?12;25h both show the cursor.
        if (private_mode && (p.back() == 25)) visible_ = c == 'h';
        break;
      default:
        // The failure is not fatal, so the replay goes on and the cell comparison still runs.
        ADD_FAILURE() << "unexpected sequence ending in " << c;
    }
  }
  void erase(int y, int x) {
    Shown blank;
    // Without bce the background stays -1, which no screen colour maps to. A painter that leaves
    // blanks to an erase on such a terminal is therefore caught.
    if (bce_) blank.background = pen_.background;
    cells_[y * columns_ + x] = blank;
  }
  void put(char32_t c) {
    // The wrap put off by the last column happens now, before the new character is stored.
    if (pending_) {
      column_ = 0;
      row_ = std::min(row_ + 1, rows_ - 1);
      pending_ = false;
    }
    // The cell takes the pen's colours and weight; only the character differs.
    Shown cell = pen_;
    cell.character = c;
    cells_[row_ * columns_ + column_] = cell;
    if (column_ < columns_ - 1) {
      ++column_;
    } else if (xenl_) {
      pending_ = true;
    } else {
      column_ = 0;
      if (row_ < rows_ - 1) {
        ++row_;
      } else {
        // Scrolling drops the top row's cells and adds a row of default ones at the end. All rows
        // shift, so one write too many in the corner shows as a mismatch.
        cells_.erase(cells_.begin(), cells_.begin() + columns_);
        cells_.resize(cells_.size() + static_cast<size_t>(columns_));
      }
    }
  }

  int rows_, columns_;
  bool bce_;
  bool xenl_;
  std::vector<Shown> cells_;
  // Counted from zero, unlike the accessors, which add one.
  int row_ = 0, column_ = 0;
  // Set only after the last column was written with xenl; column_ then still points at that
  // column.
  bool pending_ = false;
  Shown pen_;
  bool visible_ = true;
  // Zero matches neither shape that is accepted, so a visible cursor whose shape was never sent
  // fails the check.
  int shape_ = 0;
};

// Turns the screen's colour numbers into ANSI ones by swapping the lowest and highest of the three
// bits: 1 becomes 4 (blue), 4 becomes 1 (red), 3 becomes 6, while 0, 2, 5 and 7 stay. The
// brightness bit, 8, is handled apart.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What the terminal shows is what the screen holds: characters, and colours
// (a blank only shows its background).
// `unwritable_corner`: the terminal's bottom right cell cannot be written
// without scrolling (am without xenl), so it is not held against the painter.
::testing::AssertionResult shows(const FakeTerminal& t, const Screen& s, int rows, int colors,
                                 bool unwritable_corner = false, int columns = Screen::kColumns) {
  // Only the part that screen and terminal share is compared. On a 30x100 terminal the area
  // outside the screen is not looked at.
  for (int row = 1; row <= std::min(rows, Screen::kRows); ++row)
    for (int column = 1; column <= Screen::kColumns; ++column) {
      // The corner is the terminal's, not the screen's, so on a terminal larger than the screen
      // this skips nothing.
      if (unwritable_corner && row == rows && column == columns) continue;
      const Cell& cell = s.cell(row, column);
      const FakeTerminal::Shown& shown = t.at(row, column);
      const char32_t wanted = cell.code == 0 ? U' ' : glyph_of(cell.code);
      // With sixteen colours or more, foreground 15 is expected as colour 15, not bold; with eight
      // it is colour 7 and bold. A bright background has no such substitute and is expected as its
      // plain colour.
      const bool sixteen = colors >= 16;
      const int fg = kAnsi[cell.foreground & 7] + (sixteen ? (cell.foreground & 8) : 0);
      const bool bold = !sixteen && (cell.foreground & 8);
      const int bg = kAnsi[cell.background & 7] + (sixteen ? (cell.background & 8) : 0);
      // Nothing of a blank shows its foreground or weight, so the painter is free to write spaces
      // without changing either.
      const bool blank = wanted == U' ';
      if (shown.character != wanted || shown.background != bg ||
          (!blank && (shown.foreground != fg || shown.bold != bold)))
        return ::testing::AssertionFailure() << "row " << row << " column " << column;
    }
  // A cursor on a row the terminal lacks must be hidden, as on row 25 of a 24-row terminal.
  const bool visible = s.cursor_visible() && s.row() <= rows;
  if (visible != t.cursor_visible()) return ::testing::AssertionFailure() << "visibility";
  // Position and shape count only while the cursor is visible. A screen column past the last is
  // compared as the last one. Shape 2 is the steady block and 4 the steady underline.
  if (visible && (t.row() != s.row() || t.column() != std::min(s.column(), Screen::kColumns) ||
                  t.shape() != (s.cursor_shape() == CursorShape::kBlock ? 2 : 4)))
    return ::testing::AssertionFailure() << "cursor";
  return ::testing::AssertionSuccess();
}

// The starting screen of the tests: bright white on black, a title to search for, and a visible
// cursor left right after the prompt, where a typed digit would go.
Screen main_like() {
  Screen s;
  s.set_colors(15, 0);
  s.clear();
  s.write_line("                           HALVORN DRELLIX");
  s.set_cursor(10, 1);
  s.write("  AVERAGE SPEED IN mph? ");
  s.set_cursor_visible(true);
  return s;
}

// Random edits as pages and answers make them, each shown as the program shows it.
TEST(ScreenPainter, WhatIsShownIsTheScreenAfterEveryUpdate) {
  // Trimmed entries make the painter take the ways a full one never needs.
  const auto trimmed = [](TerminalCapabilities c, auto trim) {
    // Absolute moves made dear (numbers written with three digits), so that
    // the relative ones are taken.
    c.cup = "\x1b[%i%p1%03d;%p2%03dH";
    // The trim runs after the address is made dear. Row 6, column 20 then costs ten bytes, as
    // "[006;020H" after the escape, instead of seven, and still parses to the same numbers.
    trim(c);
    return c;
  };
  const auto no_wrap_at_once = [](TerminalCapabilities c) {
    c.xenl = false;
    return c;
  };
  struct Case {
    const char* name;
    TerminalCapabilities caps;
    int rows, columns;
  };
  const Case cases[] = {
      {"256 colours, background erase", xterm_like(256, true), 25, 80},
      {"no background erase (tmux, screen)", xterm_like(256, false), 25, 80},
      {"eight colours: bright is bold", xterm_like(8, true), 25, 80},
      {"a larger terminal", xterm_like(256, true), 30, 100},
      {"24 rows: row 25 is not shown", xterm_like(256, true), 24, 80},
      {"no column move and no way back: carriage return, then forward",
       trimmed(xterm_like(), [](TerminalCapabilities& c) { c.hpa = c.cub = c.cub1 = ""; }), 25, 80},
      {"forward one column at a time only",
       trimmed(xterm_like(), [](TerminalCapabilities& c) { c.hpa = c.cub = c.cuf = ""; }), 25, 80},
      {"no row move: up and down",
       trimmed(xterm_like(), [](TerminalCapabilities& c) { c.vpa = ""; }), 25, 80},
      {"no row move, one row at a time only",
       trimmed(xterm_like(), [](TerminalCapabilities& c) { c.vpa = c.cuu = c.cud = ""; }), 25, 80},
      {"am without xenl, no background erase", no_wrap_at_once(xterm_like(256, false)), 25, 80},
      {"am without xenl, 24 rows, eight colours", no_wrap_at_once(xterm_like(8, false)), 24, 80},
      {"am without xenl, background erase", no_wrap_at_once(xterm_like(256, true)), 25, 80},
      {"no clear: home, then erase below",
       trimmed(xterm_like(), [](TerminalCapabilities& c) { c.clear = ""; }), 25, 80},
      {"no clear, no erase below: each row erased",
       trimmed(xterm_like(), [](TerminalCapabilities& c) { c.clear = c.ed = ""; }), 30, 100},
      {"no clear, no background erase",
       no_wrap_at_once(
           trimmed(xterm_like(256, false), [](TerminalCapabilities& c) { c.clear = ""; })),
       25, 80},
      {"no clear and no erasing at all",
       trimmed(xterm_like(), [](TerminalCapabilities& c) { c.clear = c.ed = c.el = ""; }), 25, 80},
  };
  // Each twice: with every row of the screen before marked written (a copy of
  // it edited), and as the console keeps it (only what was written since the
  // last update marked).
  for (const bool recorded : {false, true})
    for (const Case& c : cases) {
      // Names the case and the mode in a failure, since both loops share the assertions below.
      SCOPED_TRACE(c.name + std::string(recorded ? ", recorded" : ""));
      ScreenPainter painter(c.caps, true);
      painter.set_size(c.rows, c.columns);
      FakeTerminal terminal(c.rows, c.columns, c.caps.bce, c.caps.xenl);
      ShownScreen record;
      // With am but no xenl the bottom right cell cannot be filled, so only these cases excuse it.
      const bool corner = c.caps.am && !c.caps.xenl;
      const auto check = [&](const Screen& s) {
        return shows(terminal, s, c.rows, c.caps.colors, corner, c.columns);
      };
      // The seed is fixed, so a failing update fails again at the same number when the test is
      // rerun.
      std::mt19937 random(7);
      Screen shown = main_like();
      std::string out;
      // Null says that nothing is known of what the terminal shows, so the screen is drawn in
      // full.
      painter.paint(shown, nullptr, out);
      terminal.feed(out);
      ASSERT_TRUE(check(shown));
      Screen kept = shown;
      if (recorded) record.take(kept);
      for (int update = 0; update < 400; ++update) {
        Screen copy = shown;
        // The recorded run edits one lasting screen in place, so its marks tell what was written;
        // the other edits a fresh copy of what was last shown.
        Screen& next = recorded ? kept : copy;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
          switch (random() % 8) {
            case 0:
              next.clear();
              break;
            case 1:
              next.set_colors(random() % 2 ? 15 : 7, random() % 5 == 0 ? 1 : 0);
              break;
            case 2:
              next.set_cursor_visible(!next.cursor_visible());
              break;
            case 3:
              next.set_cursor_shape(random() % 2 ? CursorShape::kBlock : CursorShape::kUnderline);
              break;
            case 4:
              next.end_line();
              break;
            // Takes three of the eight draws, so text is the most frequent edit. With up to 29
            // characters from any column, it also runs past the right edge; it can be empty too.
            default: {
              next.set_cursor(1 + static_cast<int>(random() % 25),
                              1 + static_cast<int>(random() % 80));
              std::string text(random() % 30, ' ');
              // A third are blanks. Of the rest one in ten is any code from 1 to 255, which brings
              // in glyphs and control codes, and the others are lower-case letters.
              for (char& ch : text)
                ch = random() % 3 == 0
                         ? ' '
                         : static_cast<char>(random() % 10 == 0 ? 1 + random() % 255
                                                                : 'a' + random() % 26);
              next.put(text);
            }
          }
        }
        out.clear();
        const Screen* before = recorded ? &record.screen() : &shown;
        // True at updates 49, 99 and so on up to 399, eight times in each run.
        if (update % 50 == 49) {
          // Shrunk below 80x24 and grown back: the size message, then all again.
          painter.set_size(20, 70);
          painter.paint(next, before, out);
          // Both paints go into the same output. The second gets the old "before" although the
          // size message has replaced it on the terminal, so the painter itself must know to draw
          // everything; leftovers of the message would fail the check.
          painter.set_size(c.rows, c.columns);
        }
        painter.paint(next, before, out);
        terminal.feed(out);
        ASSERT_TRUE(check(next)) << "update " << update;
        shown = next;
        // Recorded only after painting: until then the record has to hold the previous screen,
        // which the paint compares with.
        if (recorded) record.take(next);
      }
    }
}

TEST(ScreenPainter, SendsOnlyWhatChanged) {
  // One painter serves all the steps, because the short outputs expected below depend on what it
  // remembers of cursor and colours.
  ScreenPainter painter(xterm_like(), true);
  Screen before = main_like();
  std::string out;
  painter.paint(before, nullptr, out);

  out.clear();
  painter.paint(before, &before, out);
  EXPECT_EQ(out, "") << "an unchanged screen sends nothing";

  Screen digit = before;
  digit.put('6');
  out.clear();
  painter.paint(digit, &before, out);
  EXPECT_EQ(out, "6") << "a typed digit is the digit: the cursor is there already";

  Screen far = digit;
  far.set_cursor(6, 20);
  far.put('6');
  far.set_cursor_visible(false);
  out.clear();
  painter.paint(far, &digit, out);
  // No colour appears in between, since the new cell has the colours already set.
  EXPECT_EQ(out, "\x1b[?25l\x1b[6;20H6") << "hidden first, then one move and the cell";
}

TEST(ScreenPainter, ColoursAreSentOnceAndKept) {
  ScreenPainter painter(xterm_like(), true);
  const Screen first = main_like();
  std::string out;
  painter.paint(first, nullptr, out);
  // Searching backwards from position 0 tests whether the output starts with this text. The
  // colours come before the clear because an erase with bce fills with the current background.
  EXPECT_EQ(out.rfind("\x1b[m\x1b[97m\x1b[40m\x1b[H\x1b[2J", 0), 0u) << out;
  Screen next = first;
  next.set_cursor(20, 3);
  next.write("(7)  GENERATE TIME vs SPEED TABLE");
  out.clear();
  painter.paint(next, &first, out);
  // Bright foregrounds are 90 to 97, so this prefix would betray a repeated 97.
  EXPECT_EQ(out.find("\x1b[9"), std::string::npos) << "no colour sent again: " << out;
}

TEST(ScreenPainter, EightColoursShowBrightWhiteAsBoldWhite) {
  ScreenPainter painter(xterm_like(8), true);
  std::string out;
  painter.paint(main_like(), nullptr, out);
  // Colour 15 splits into bold and white, 37, and both are set before the first cell is written.
  EXPECT_EQ(out.rfind("\x1b[m\x1b[1m\x1b[37m\x1b[40m", 0), 0u) << out;
}

TEST(ScreenPainter, CursorStatesAndShapesAreSentWhenTheyChange) {
  ScreenPainter painter(xterm_like(), true);
  Screen underline = main_like();
  std::string out;
  painter.paint(underline, nullptr, out);
  EXPECT_NE(out.find("\x1b[?12l\x1b[?25h\x1b[4 q"), std::string::npos) << "normal, underline";
  Screen block = underline;
  block.set_cursor_shape(CursorShape::kBlock);
  out.clear();
  painter.paint(block, &underline, out);
  EXPECT_EQ(out, "\x1b[?12;25h\x1b[2 q") << "very visible, block";
  // Given back to the user meanwhile (stopped): the shape is set again.
  painter.forget();
  out.clear();
  painter.paint(block, nullptr, out);
  EXPECT_NE(out.find("\x1b[?12;25h\x1b[2 q"), std::string::npos) << out;
}

TEST(ScreenPainter, AHiddenCursorIsShownBeforeItIsMadeToStandOut) {
  TerminalCapabilities caps = xterm_like();
  caps.cnorm = "\x1b[34h\x1b[?25h";  // tmux and screen: cvvis alone does not show it
  caps.cvvis = "\x1b[34l";
  ScreenPainter painter(caps, true);
  Screen hidden = main_like();
  // Starting hidden matters: this entry's cvvis lacks the ?25h, so going straight to it would
  // leave the block cursor invisible.
  hidden.set_cursor_visible(false);
  std::string out;
  painter.paint(hidden, nullptr, out);
  Screen block = hidden;
  block.set_cursor_visible(true);
  block.set_cursor_shape(CursorShape::kBlock);
  out.clear();
  painter.paint(block, &hidden, out);
  EXPECT_NE(out.find("\x1b[34h\x1b[?25h\x1b[34l\x1b[2 q"), std::string::npos) << out;
}

TEST(ScreenPainter, TooSmallShowsTheSizesThenDrawsAllAgain) {
  ScreenPainter painter(xterm_like(), true);
  // Rows come first here, while the message gives columns first, hence 70x20.
  painter.set_size(20, 70);
  std::string out;
  painter.paint(main_like(), nullptr, out);
  EXPECT_NE(out.find("Veltrano needs a terminal of at least 80x24; this one is 70x20."),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("HALVORN"), std::string::npos);
  painter.set_size(25, 80);
  const Screen screen = main_like();
  out.clear();
  // The screen is passed as its own "before", which would normally send nothing. The whole text
  // still has to come, because the terminal was last left with the size message.
  painter.paint(screen, &screen, out);
  EXPECT_NE(out.find("HALVORN DRELLIX"), std::string::npos) << "the whole screen again";
}

// Whatever size a terminal claims, a full draw is the program's screen.
TEST(ScreenPainter, AHugeTerminalGetsTheScreenNotItsWholeArea) {
  struct Case {
    const char* name;
    bool bce;
    int rows, columns;
  };
  const Case cases[] = {
      {"65535x65535", true, 65535, 65535},
      {"65535x65535 without background erase", false, 65535, 65535},
      {"5000x5000 without background erase", false, 5000, 5000},
      {"5000 rows of 80 without background erase", false, 5000, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenPainter painter(xterm_like(256, c.bce), true);
    painter.set_size(c.rows, c.columns);
    std::string out;
    painter.paint(main_like(), nullptr, out);
    // The screen has 25 x 80 = 2000 cells, which leaves about a thousand bytes for sequences.
    // Padding the area of the smallest case, 5000 x 80, with blanks would take 400000.
    EXPECT_LT(out.size(), 3000u);
    EXPECT_NE(out.find("HALVORN DRELLIX"), std::string::npos);
  }
}

TEST(ScreenPainter, WithoutXenlTheBottomRightCellIsNeverWritten) {
  TerminalCapabilities caps = xterm_like();
  caps.xenl = false;  // writing there would scroll the whole terminal
  ScreenPainter painter(caps, true);
  Screen screen = main_like();
  std::string out;
  painter.paint(screen, nullptr, out);
  Screen next = screen;
  next.set_cursor(25, 80);
  next.put('x');
  // Moves the cursor off the corner, so the skipped cell is the only thing left to the painter
  // there.
  next.set_cursor(25, 79);
  out.clear();
  painter.paint(next, &screen, out);
  // The output holds only this update, and the entry's strings contain no x, so finding one would
  // mean the cell was written.
  EXPECT_EQ(out.find('x'), std::string::npos) << out;
}

TEST(ScreenPainter, WithoutUtf8GlyphsShowAsQuestionMarks) {
  ScreenPainter painter(xterm_like(), false);
  Screen screen = main_like();
  std::string out;
  painter.paint(screen, nullptr, out);
  Screen next = screen;
  next.put(uint8_t{21});  // the section sign's code
  out.clear();
  painter.paint(next, &screen, out);
  // The glyph fills one column, so its replacement must be one byte too; more would push the
  // following cells aside.
  EXPECT_EQ(out, "?");
}

// The cursor alone moved: the bytes are the move, the cheapest the entry has.
TEST(ScreenPainter, EachMoveTakesTheCheapestWay) {
  TerminalCapabilities no_back = xterm_like();
  no_back.cup = "\x1b[%i%p1%03d;%p2%03dH";
  // Only the dear address, steps forward, vertical moves and the carriage return are left, so
  // going back means starting from the first column.
  no_back.hpa = no_back.cub = no_back.cub1 = no_back.vpa = "";
  struct Case {
    const char* name;
    const TerminalCapabilities caps;
    int from_row, from_column, to_row, to_column;
    const char* bytes;
  };
  // Costs are counted in bytes. Going from column 40 to 42, two spaces beat "[2C" after an escape,
  // at four; row 15 is blank, so rewriting them changes nothing. In "up and back" the relative way
  // takes nine bytes and the dear address ten. For two rows down on the VT52 both ways take four,
  // and the address wins the tie.
  const Case cases[] = {
      {"two blanks written again", xterm_like(), 15, 40, 15, 42, "  "},
      {"one row up", xterm_like(), 15, 40, 14, 40, "\x1b[A"},
      {"one row down", xterm_like(), 15, 40, 16, 40, "\n"},
      {"one column back", xterm_like(), 15, 40, 15, 39, "\b"},
      {"to the first column", xterm_like(), 15, 40, 15, 1, "\r"},
      {"far along the row", xterm_like(), 15, 40, 15, 70, "\x1b[70G"},
      {"far up the column", xterm_like(), 15, 40, 5, 40, "\x1b[5d"},
      {"elsewhere", xterm_like(), 15, 40, 3, 70, "\x1b[3;70H"},
      {"back, without a way back", no_back, 15, 40, 15, 3, "\r\x1b[2C"},
      {"up, without a row move", no_back, 15, 40, 9, 40, "\x1b[6A"},
      {"up and back", no_back, 15, 40, 13, 2, "\x1b[2A\r\x1b[1C"},
      // A terminal whose every one-step move differs from the others.
      {"one row down, one step", vt52_moves(), 15, 40, 16, 40, "\033B"},
      {"one row up, one step", vt52_moves(), 15, 40, 14, 40, "\033A"},
      {"one column back, one step", vt52_moves(), 15, 40, 15, 39, "\033D"},
      {"down to the first column", vt52_moves(), 15, 40, 16, 1, "\033B\r"},
      {"two rows down: the address, as dear", vt52_moves(), 15, 40, 17, 40, "\x1bY0G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenPainter painter(c.caps, true);
    Screen from = main_like();
    from.set_cursor(c.from_row, c.from_column);
    std::string out;
    // Brings the painter's idea of the cursor to the starting place; these bytes are discarded.
    painter.paint(from, nullptr, out);
    Screen to = from;
    to.set_cursor(c.to_row, c.to_column);
    out.clear();
    painter.paint(to, &from, out);
    EXPECT_EQ(out, c.bytes);
    // Back and there again, as typing does: the move kept from the first
    // time is the same.
    for (int again = 0; again < 3; ++again) {
      painter.paint(from, &to, out);
      out.clear();
      painter.paint(to, &from, out);
      EXPECT_EQ(out, c.bytes) << "again " << again;
    }
  }
}

// The library is closed before the first screen: every string drawing asks
// for must have been made before, whatever the terminal's size and entry.
TEST(ScreenPainter, DrawingNeedsNoStringNotMadeBeforehand) {
  TerminalCapabilities relative_only = xterm_like();
  relative_only.cup = "\x1b[%i%p1%03d;%p2%03dH";  // dear, so that every other way is weighed
  // Copied after the address was made dear, so this entry keeps that too.
  TerminalCapabilities no_parameters = relative_only;
  no_parameters.hpa = no_parameters.vpa = no_parameters.cuf = no_parameters.cub = "";
  no_parameters.cud = no_parameters.cuu = no_parameters.clear = no_parameters.ed = "";
  struct Case {
    const char* name;
    TerminalCapabilities caps;
  };
  const Case cases[] = {
      {"xterm-like", xterm_like()},
      {"eight colours, no background erase", xterm_like(8, false)},
      {"absolute moves dear", relative_only},
      {"one-step moves and the absolute one only", no_parameters},
  };
  // Sizes that make the size message as wide, as tall and as long as it gets,
  // each followed by the screen again.
  const std::pair<int, int> sizes[] = {
      {25, 80},        {1, 1},          {65535, 1}, {1, 65535},     {23, 65535}, {65535, 79},
      {2147483647, 1}, {1, 2147483647}, {24, 80},   {65535, 65535}, {20, 70},    {30, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenPainter painter(c.caps, true);
    // Must come after the painter is built and before the first paint: construction may still use
    // the library, drawing may not.
    close_terminfo();
    std::mt19937 random(11);
    Screen shown = main_like();
    std::string out;
    for (const auto& [rows, columns] : sizes) {
      SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
      painter.set_size(rows, columns);
      for (int update = 0; update < 40; ++update) {
        Screen next = shown;
        next.set_cursor(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80));
        next.put(std::string(random() % 20, static_cast<char>('a' + random() % 26)));
        next.set_cursor_visible(random() % 2 == 0);
        next.set_cursor_shape(random() % 2 ? CursorShape::kBlock : CursorShape::kUnderline);
        if (update % 10 == 0) next.set_colors(random() % 16, random() % 8);
        if (update % 10 == 5) next.clear();
        out.clear();
        // The first paint after a size change is a full one; the others build on the screen
        // before.
        painter.paint(next, update == 0 ? nullptr : &shown, out);
        shown = next;
      }
      // The corners, from the far ends.
      for (const auto& [row, column] : {std::pair{25, 80}, {1, 1}, {25, 1}, {1, 80}, {25, 80}}) {
        Screen next = shown;
        next.set_cursor(row, column);
        next.set_cursor_visible(true);
        out.clear();
        painter.paint(next, &shown, out);
        shown = next;
      }
      // Checked after each size, so the trace tells which one asked for a string that was not
      // there.
      EXPECT_EQ(painter.unmade_asked(), 0);
    }
    // The next case builds a painter, and later tests do too, so the library must be open again.
    ASSERT_EQ(load_terminfo(), "");
  }
}

// In the program the painter's strings are filled in when the entry is read,
// in another process: every one it takes must be among them.
TEST(ScreenPainter, APainterFromTheEntryReadNeedsNoLibraryHere) {
  ::setenv("TERM", "xterm-256color", 1);
  const int no_terminal = ::open("/dev/null", O_WRONLY);
  std::string why;
  ASSERT_EQ(read_terminfo(no_terminal, ScreenPainter::fill_ins(), why), TerminfoResult::kRead);
  ::close(no_terminal);
  // Copied while the library still holds the entry just read; the painter is then built from this
  // copy alone.
  const TerminalCapabilities caps = TerminalCapabilities::current();
  close_terminfo();
  // Held in an optional so that construction can happen inside the assertion and the painter still
  // outlives it.
  std::optional<ScreenPainter> from_entry;
  ASSERT_NO_THROW(from_entry.emplace(caps, true));
  ASSERT_EQ(load_terminfo(), "");
  // Built from the same capabilities but with the library open, as the reference for the other
  // painter.
  ScreenPainter made_here(caps, true);
  // The same bytes as strings made here, from a full draw on.
  Screen shown = main_like();
  std::string bytes, expected;
  from_entry->paint(shown, nullptr, bytes);
  made_here.paint(shown, nullptr, expected);
  EXPECT_EQ(bytes, expected);
  std::mt19937 random(3);
  for (int update = 0; update < 50; ++update) {
    Screen next = shown;
    next.set_cursor(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80));
    next.put(std::string(random() % 10, 'x'));
    next.set_colors(random() % 16, random() % 8);
    next.set_cursor_shape(random() % 2 ? CursorShape::kBlock : CursorShape::kUnderline);
    bytes.clear();
    expected.clear();
    // Both painters get the same screens in the same order, so a difference in bytes can only come
    // from their strings or what they remembered of them.
    from_entry->paint(next, &shown, bytes);
    made_here.paint(next, &shown, expected);
    ASSERT_EQ(bytes, expected) << "update " << update;
    shown = next;
  }
}

}  // namespace
}  // namespace veltrano
