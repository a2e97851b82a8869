#include "console/prompted_input.h"

#include <gtest/gtest.h>

#include <string>

#include "keys/program_exit.h"
#include "support/key_script.h"
#include "support/test_console.h"

namespace veltrano {
namespace {

using testing::key_script;
using testing::ScriptEnded;
using testing::TestConsole;
using testing::without_trailing_blanks;

// With the question mark and the blank added to it, the prompt takes 21 + 2 = 23 columns. An
// answer starts in column 24 and 57 characters of it fill the row; the counts below rest on this.
const char* const kPrompt = "  LAP TIME IN seconds";
const std::string kMenuRow = "  (1)  ENTER LAP TIME                      (A) ABOUT";

// Rows 13 to 24 hold text, as the menu does on the main screen.
void fill_lower_rows(Screen& screen) {
  for (int row = 13; row <= 24; ++row) {
    screen.set_cursor(row, 1);
    screen.write(kMenuRow);
  }
  screen.set_cursor(10, 1);
}

TEST(PromptedInput, AcceptedNumber) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.keys.type_slowly("45.3\r");
  EXPECT_EQ(ask_number(t.console, kPrompt), 45.3f);
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? 45.3");
  EXPECT_EQ(t.screen().row(), 11);
  EXPECT_FALSE(t.screen().cursor_visible());
}

// Enter moves to row 11, the message stands on row 12 and the second prompt on row 13. No key is
// left for that prompt, so ScriptEnded stops the call there.
TEST(PromptedInput, RefusalWithoutMessageAsksThreeRowsLower) {
  TestConsole t;
  fill_lower_rows(t.screen());
  t.keys.type_slowly("1:05\r");
  EXPECT_THROW(ask_number(t.console, kPrompt), ScriptEnded);
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? 1:05");
  EXPECT_EQ(t.row(11), "");
  EXPECT_EQ(t.row(12), "Redo from start");
  // The prompt is written over the menu row; the rest of that row stays.
  EXPECT_EQ(t.row(13), "  LAP TIME IN seconds? " + kMenuRow.substr(23));
  EXPECT_EQ(t.screen().row(), 13);
  EXPECT_EQ(t.screen().column(), 24);
}

// 1E39 is above the largest single, about 3.4E38, and gets its own message on row 12 before the
// refusal on row 13. The next prompt is then on row 14, one row lower than after a plain refusal.
TEST(PromptedInput, OverflowComesBeforeRedoFromStart) {
  TestConsole t;
  fill_lower_rows(t.screen());
  t.keys.type_slowly("1E39\r");
  t.keys.type_slowly("5%%\r");
  t.keys.type_slowly("1.5%\r");
  t.keys.type_slowly("7\r");
  EXPECT_EQ(ask_number(t.console, kPrompt), 7.0f);
  EXPECT_EQ(t.row(12), "Overflow");
  EXPECT_EQ(t.row(13).substr(0, 15), "Redo from start");
  EXPECT_EQ(t.row(14).substr(0, 28), "  LAP TIME IN seconds? 5%%" + kMenuRow.substr(26, 2));
  EXPECT_EQ(t.row(16).substr(0, 15), "Redo from start");
  EXPECT_EQ(t.row(17).substr(0, 27), "  LAP TIME IN seconds? 1.5%");
  EXPECT_EQ(t.row(19).substr(0, 13), "Type mismatch");
  EXPECT_EQ(t.row(20).substr(0, 15), "Redo from start");
  EXPECT_EQ(t.row(21).substr(0, 24), "  LAP TIME IN seconds? 7");
}

TEST(PromptedInput, TheLineIsEndedFromTheRowOfTheEditingCursor) {
  TestConsole t;
  fill_lower_rows(t.screen());
  // 23 columns of prompt and 80 characters of answer: rows 10 and 11.
  t.keys.type_slowly(std::string(80, 'x'));
  t.keys.type(std::vector<Key>{kKeyHome});
  t.keys.type("\r");
  EXPECT_THROW(ask_number(t.console, kPrompt), ScriptEnded);
  // Home put the cursor on row 10, so the message comes two rows below that. Counted from the end
  // of the answer, on row 11, it would stand on row 13.
  EXPECT_EQ(t.row(11), std::string(23, 'x'));
  EXPECT_EQ(t.row(12), "Redo from start");
  EXPECT_EQ(t.screen().row(), 13);
}

TEST(PromptedInput, AnswerWrapsAtColumn80) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.keys.type_slowly(std::string(57, 'a'));  // fills row 10 to column 80
  EXPECT_THROW(ask_number(t.console, kPrompt), ScriptEnded);
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? " + std::string(57, 'a'));
  // The cursor moved on to row 11, column 1, at the end of the answer.
  EXPECT_EQ(t.screen().row(), 11);
  EXPECT_EQ(t.screen().column(), 1);
}

TEST(PromptedInput, EditingAcrossTheRowEnd) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.keys.type_slowly(std::string(60, 'a'));
  // Left from column 1 of row 11 goes to column 80 of row 10.
  t.keys.type(key_script({kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, "B", kKeyHome, kKeyDel}));
  t.keys.type(std::vector<Key>{kKeyEnd});
  EXPECT_THROW(ask_number(t.console, kPrompt), ScriptEnded);
  // B replaces the 57th character instead of pushing the rest along. Del then removes the first
  // one, so 55 a's, B and one a are left on row 10 and two a's on row 11.
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? " + std::string(55, 'a') + "Ba");
  EXPECT_EQ(t.row(11), "aa");  // the deleted character's cell is blanked
  EXPECT_EQ(t.screen().row(), 11);
  EXPECT_EQ(t.screen().column(), 3);
}

TEST(PromptedInput, AnswerScrollsPastRow24) {
  TestConsole t;
  t.screen().set_cursor(1, 1);
  t.screen().write("top row");
  t.screen().set_cursor(25, 1);
  t.screen().write("row 25");
  t.screen().set_cursor(24, 1);
  t.keys.type_slowly(std::string(60, 'b'));  // 23 + 60: one row past row 24
  // The scroll moved the start of the answer up to row 23, so Home has to go there and not to row
  // 24, where the prompt was written.
  t.keys.type(key_script({kKeyHome, "C"}));
  EXPECT_THROW(ask_number(t.console, kPrompt), ScriptEnded);
  EXPECT_EQ(t.row(23), "  LAP TIME IN seconds? C" + std::string(56, 'b'));
  EXPECT_EQ(t.row(24), "bbb");
  EXPECT_EQ(t.row(25), "row 25");  // never scrolls
  EXPECT_EQ(t.row(1), "");         // scrolled away
  EXPECT_EQ(t.screen().row(), 23);
  EXPECT_EQ(t.screen().column(), 25);
}

TEST(PromptedInput, PromptFillingTheRowStartsTheAnswerOnTheNextRow) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.screen().write(std::string(80, '#'));
  t.screen().set_cursor(11, 1);
  t.screen().write("old");
  t.screen().set_cursor(10, 1);
  t.keys.type_slowly("1\r");
  // 78 columns, the question mark and the blank make 80. The answer therefore starts in column 1
  // of row 11, where the 1 replaces the first letter of the old text.
  EXPECT_EQ(ask_number(t.console, std::string(78, 'p')), 1.0f);
  EXPECT_EQ(t.row(10), std::string(78, 'p') + "?");
  EXPECT_EQ(t.row(11), "1ld");
}

// Prompts that end at the row's last columns: the answer has one column left
// on the row, none, or starts behind the blank of "? " on the next row. Typed
// one by one or all at once, no key is lost and the screen is the same.
TEST(PromptedInput, PromptsEndingAtTheRowsEnd) {
  struct Case {
    size_t prompt_length;
    std::vector<Key> keys;
    std::string row10_after_prompt;  // columns from prompt_length + 1 on
    std::string row11;
    float value;
  };
  const Case cases[] = {
      {77, key_script({"123\r"}), "? 1", "23d", 123},  // "? " ends at column 79
      {77, key_script({"1\r"}), "? 1", " ld", 1},      // the cursor's cell past column 80 blanked
      {77, key_script({"12", kBackspace, kBackspace, "9\r"}), "? 9", " ld", 9},
      {77, key_script({"12", kKeyLeft, "\r"}), "? 1", "2ld",
       12},  // a character under the cursor stays
      {77, key_script({"12", kKeyLeft, kKeyLeft, "3\r"}), "? 3", "2ld", 32},
      {77, key_script({"12", kKeyHome, kKeyIns, "4\r"}), "? 4", "12d", 412},
      {78, key_script({"123\r"}), "?", "123", 123},  // "? " fills the row
      {78, key_script({"5", kKeyLeft, "6\r"}), "?", "6ld", 6},
      {79, key_script({"123\r"}), "?", " 123", 123},  // the blank goes to the next row
      {79, key_script({"1", kKeyLeft, kKeyLeft, "2\r"}), "?", " 2d", 2},
  };
  for (const Case& c : cases) {
    const std::string prompt(c.prompt_length, 'p');
    for (const bool typed_ahead : {false, true}) {
      SCOPED_TRACE(std::to_string(c.prompt_length) +
                   (typed_ahead ? " typed ahead" : " one by one") + " " +
                   ::testing::PrintToString(c.keys));
      TestConsole t;
      t.screen().set_cursor(11, 1);
      t.screen().write("old");
      t.screen().set_cursor(10, 1);
      if (typed_ahead) {
        t.keys.type(c.keys);
      } else {
        for (const Key key : c.keys) t.keys.type(std::vector<Key>{key});
      }
      EXPECT_EQ(ask_number(t.console, prompt), c.value);
      EXPECT_EQ(t.row(10), prompt + c.row10_after_prompt);
      EXPECT_EQ(t.row(11), c.row11);
      EXPECT_EQ(t.screen().row(), 12);
      EXPECT_EQ(t.screen().column(), 1);
    }
  }
}

TEST(PromptedInput, FunctionKeyLine) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.keys.type(key_script({"12", kCtrlT}));
  t.keys.type(std::vector<Key>{'3'});
  EXPECT_THROW(ask_number(t.console, kPrompt), ScriptEnded);
  EXPECT_EQ(t.row(25),
            "1       2       3       4       5       6       7       8       9       10");
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? 123");  // the answer goes on untouched
  // The second call begins with an empty answer. Ctrl-T takes row 25 away again, and Enter alone
  // counts as 0.
  t.keys.type(key_script({kCtrlT, "\r"}));
  EXPECT_EQ(ask_number(t.console, kPrompt), 0.0f);
  EXPECT_EQ(t.row(25), "");
}

TEST(PromptedInput, TypedAheadCharactersGoInSixteenAtATime) {
  TestConsole slow;
  slow.screen().set_cursor(10, 1);
  slow.keys.type_slowly(std::string(40, '1'));
  EXPECT_THROW(ask_number(slow.console, kPrompt), ScriptEnded);
  EXPECT_EQ(slow.console.display_updates(), 41);  // the prompt, then every key

  TestConsole fast;
  fast.screen().set_cursor(10, 1);
  fast.keys.type(std::string(40, '1'));
  EXPECT_THROW(ask_number(fast.console, kPrompt), ScriptEnded);
  EXPECT_EQ(fast.console.display_updates(), 2);  // the prompt, then the last of 16 + 16 + 8
  EXPECT_EQ(fast.screen(), slow.screen());
}

TEST(PromptedInput, AnEditingKeyWaitsForTheGroupBeforeIt) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  // Backspace has to find abc already in the answer, or it could not remove the c.
  t.keys.type(key_script({"abc", kBackspace, "de\r"}));
  EXPECT_THROW(ask_number(t.console, kPrompt), ScriptEnded);
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? abde");
  EXPECT_EQ(t.row(12), "Redo from start");  // 'abde' is refused
}

TEST(PromptedInput, BreakEndsTheProgram) {
  TestConsole t;
  fill_lower_rows(t.screen());
  t.keys.type_slowly("12");
  t.keys.type(std::vector<Key>{kCtrlC, '9', '9'});  // keys after the break are discarded
  // This key answers the request on row 11. It is queued apart from the break, so it is not
  // discarded with the two 9s.
  t.keys.type("x");
  try {
    ask_number(t.console, kPrompt);
    FAIL() << "no break";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? 12*Break*");
  EXPECT_EQ(t.row(11), "Press any key to return to system");
  EXPECT_EQ(t.screen().row(), 12);
  EXPECT_TRUE(t.screen().cursor_visible());
  EXPECT_EQ(t.pauses.size(), 1u);
  EXPECT_EQ(t.keys.discarded(), 2u);
}

// Keys typed during the pause after the break's message are dropped with
// those typed before it, so that none ends the program unseen: the key typed
// after the pause is the one that ends it.
TEST(PromptedInput, KeysTypedDuringTheBreaksPauseEndNothing) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.keys.type_slowly("12");
  t.keys.type(std::vector<Key>{kCtrlC, '9'});
  std::string shown_in_pause;
  t.during_pause = [&] {
    shown_in_pause = without_trailing_blanks(t.console.shown().row_text(11));
    t.keys.type_now("zz");
  };
  t.keys.type("x");
  EXPECT_THROW(ask_number(t.console, kPrompt), ProgramExit);
  EXPECT_EQ(shown_in_pause, "Press any key to return to system");  // seen while it waits
  EXPECT_EQ(t.pauses, std::vector<std::chrono::milliseconds>{kBreakPause});
  EXPECT_EQ(t.keys.discarded(), 3u);  // the 9, then both z
  EXPECT_TRUE(t.keys.all_taken()) << "the key after the pause was not the one awaited";
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? 12*Break*");
  EXPECT_EQ(t.row(11), "Press any key to return to system");
  EXPECT_EQ(t.row(12), "");  // nothing typed shows
  EXPECT_EQ(t.screen().row(), 12);
}

TEST(PromptedInput, BreakAtTheEditingPosition) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.keys.type_slowly("1234");
  t.keys.type(key_script({kKeyHome, kKeyRight, kCtrlC}));
  t.keys.type("x");
  EXPECT_THROW(ask_number(t.console, kPrompt), ProgramExit);
  EXPECT_EQ(t.row(10), "  LAP TIME IN seconds? 1*Break*");
}

TEST(PromptedInput, TextAnswers) {
  TestConsole t;
  t.screen().set_cursor(1, 1);
  t.keys.type_slowly("m,i\r  mph  \r");
  EXPECT_EQ(ask_text(t.console, "  ENTER 'm' FOR METRIC OR 'i' FOR ENGLISH?"), "mph");
  EXPECT_EQ(t.row(1), "  ENTER 'm' FOR METRIC OR 'i' FOR ENGLISH?? m,i");
  EXPECT_EQ(t.row(3), "Redo from start");
}

}  // namespace
}  // namespace veltrano
