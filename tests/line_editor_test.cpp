#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "screen/screen_text.h"
#include "support/key_script.h"
#include "support/test_console.h"

namespace veltrano {
namespace {

using testing::key_script;
using testing::KeyPart;
using testing::ScriptEnded;
using testing::TestConsole;

struct EditorState {
  std::string answer;
  // Counts from 0 at the start of the answer, not from the screen's edge, and may equal the
  // answer's length, as it does at 3 after typing abc.
  size_t position;
  bool insert;
  // Rings over the whole script. The count belongs to one script alone because each call of edit()
  // makes its own console.
  int bells;
};

void expect_state(const EditorState& got, const EditorState& expected, const std::string& label) {
  EXPECT_EQ(got.answer, expected.answer) << label;
  EXPECT_EQ(got.position, expected.position) << label;
  EXPECT_EQ(got.insert, expected.insert) << label;
  EXPECT_EQ(got.bells, expected.bells) << label;
}

// The editor as it stands waiting for the next key, and the screen then.
struct Edited {
  EditorState state;
  std::string screen;
};

// Types the keys after a five-character prompt on row 10, one at a time or
// all waiting at once (typed ahead).
Edited edit_typed(const std::vector<Key>& keys, bool typed_ahead) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  t.screen().put(std::string_view("  P? "));
  if (typed_ahead) {
    t.keys.type(keys);
  } else {
    for (const Key key : keys) t.keys.type(std::vector<Key>{key});
  }
  LineEditor editor(t.console);
  EXPECT_THROW(editor.edit(), ScriptEnded);
  t.console.present();
  const Screen& screen = t.screen();
  return {{editor.answer(), editor.position(), editor.insert_mode(), t.console.bells_rung()},
          screen_text(screen) + " cursor " + std::to_string(screen.row()) + "," +
              std::to_string(screen.column())};
}

EditorState edit(const std::vector<Key>& keys) { return edit_typed(keys, false).state; }

TEST(LineEditor, Keys) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    EditorState expected;
  };
  const Case cases[] = {
      {"typing", key_script({"abc"}), {"abc", 3, false, 0}},
      {"overwrite", key_script({"abc", kKeyLeft, kKeyLeft, "X"}), {"aXc", 2, false, 0}},
      {"overwrite extends", key_script({"abc", kKeyLeft, "XYZ"}), {"abXYZ", 5, false, 0}},
      {"insert", key_script({"abc", kKeyHome, kKeyIns, "XY"}), {"XYabc", 2, true, 0}},
      {"Ctrl-R switches insert", key_script({"ab", 18, 18}), {"ab", 2, false, 0}},
      {"Left ends insert", key_script({"ab", kKeyIns, kKeyLeft}), {"ab", 1, false, 0}},
      {"Ctrl-] is Left", key_script({"ab", 29}), {"ab", 1, false, 0}},
      {"Left at 0", key_script({"ab", kKeyHome, kKeyLeft}), {"ab", 0, false, 0}},
      {"Right", key_script({"abc", kKeyHome, kKeyRight}), {"abc", 1, false, 0}},
      {"Right at the end types a blank", key_script({"abc", kKeyRight}), {"abc ", 4, false, 0}},
      {"Ctrl-backslash is Right", key_script({"abc", kKeyIns, 28}), {"abc ", 4, false, 0}},
      {"Home and End", key_script({"abc", 11, kKeyRight, kKeyIns, kKeyEnd}), {"abc", 3, false, 0}},
      {"Ctrl-N is End", key_script({"abc", kKeyHome, 14}), {"abc", 3, false, 0}},
      {"Backspace", key_script({"abc", kBackspace}), {"ab", 2, false, 0}},
      {"Backspace at 0 deletes under the cursor",
       key_script({"abc", kKeyHome, kBackspace}),
       {"bc", 0, false, 0}},
      {"Backspace on nothing", key_script({kBackspace}), {"", 0, false, 0}},
      {"Backspace keeps insert", key_script({"abc", kKeyIns, kBackspace}), {"ab", 2, true, 0}},
      {"Del", key_script({"abc", kKeyHome, kKeyDel}), {"bc", 0, false, 0}},
      {"Del at the end", key_script({"abc", kKeyDel}), {"abc", 3, false, 0}},
      {"Del keeps insert",
       key_script({"abc", kKeyIns, kKeyHome, kKeyIns, kKeyDel}),
       {"bc", 0, true, 0}},
      {"Tab at 3 types five blanks", key_script({"abc", kTab}), {"abc     ", 8, false, 0}},
      {"Tab overwrites", key_script({"abcdefghij", kKeyHome, kTab}), {"        ij", 8, false, 0}},
      {"Tab keeps insert", key_script({"ab", kKeyIns, kTab}), {"ab      ", 8, true, 0}},
      {"Ctrl-Left", key_script({"one two  three", kKeyCtrlLeft}), {"one two  three", 9, false, 0}},
      {"Ctrl-Left twice",
       key_script({"one two  three", kKeyCtrlLeft, 2}),
       {"one two  three", 4, false, 0}},
      {"Ctrl-Left from inside a word",
       key_script({"one two", kKeyLeft, kKeyCtrlLeft}),
       {"one two", 4, false, 0}},
      {"Ctrl-Right",
       key_script({"one two  three", kKeyHome, kKeyCtrlRight}),
       {"one two  three", 4, false, 0}},
      {"Ctrl-Right to the end",
       key_script({"one two", kKeyHome, 6, kKeyCtrlRight}),
       {"one two", 7, false, 0}},
      {"words are letters and digits", key_script({"a1.b2", kKeyCtrlLeft}), {"a1.b2", 3, false, 0}},
      {"Ctrl-End deletes to the end",
       key_script({"abcdef", kKeyHome, kKeyRight, kKeyRight, kKeyCtrlEnd}),
       {"ab", 2, false, 0}},
      {"Ctrl-E is Ctrl-End", key_script({"abc", kKeyLeft, 5}), {"ab", 2, false, 0}},
      {"Esc deletes the answer", key_script({"abc", kKeyIns, kEscape}), {"", 0, false, 0}},
      {"Ctrl-U is Esc", key_script({"abc", 21}), {"", 0, false, 0}},
      {"Ctrl-J does nothing but end insert",
       key_script({"ab", kKeyIns, kCtrlJ}),
       {"ab", 2, false, 0}},
      {"control characters that type",
       key_script({1, 4, 15, 16, 17, 19, 22, 26, 127}),
       {"\x01\x04\x0f\x10\x11\x13\x16\x1a\x7f", 9, false, 0}},
      // Characters typed as text whose glyphs carry control keys' codes: § ♥ ← ♪ ◘ ○ ¶
      {"typed glyphs are characters",
       key_script({"1", typed_glyph(21), typed_glyph(3), typed_glyph(27), typed_glyph(13),
                   typed_glyph(8), typed_glyph(9), typed_glyph(20)}),
       {"1\x15\x03\x1b\x0d\x08\x09\x14", 8, false, 0}},
      {"a typed glyph overwrites",
       key_script({"abc", kKeyHome, typed_glyph(21)}),
       {"\x15"
        "bc",
        1, false, 0}},
      {"Alt chords ring", key_script({"ab", kKeyAlt, kKeyAlt}), {"ab", 2, false, 2}},
      {"F1 to F12 do nothing", key_script({"a", kKeyF1, kKeyF12}), {"a", 1, false, 0}},
      {"keys that ring",
       key_script({"a", kKeyUp, kKeyDown, kKeyCtrlHome, kKeyCtrlPgDn, 7, 12, 30, 31, kKeyPgUp,
                   kKeyUnknown}),
       {"a", 1, false, 10}},
  };
  for (const Case& c : cases) {
    const Edited one_by_one = edit_typed(c.keys, false);
    expect_state(one_by_one.state, c.expected, c.name);
    // Typed ahead, the characters go in by groups: the same answer and screen.
    const Edited at_once = edit_typed(c.keys, true);
    expect_state(at_once.state, c.expected, std::string(c.name) + ", typed ahead");
    EXPECT_EQ(at_once.screen, one_by_one.screen) << c.name << ", typed ahead";
  }
}

TEST(LineEditor, TypedGlyphsGoInWithTheirGroupAndShowTheirCode) {
  TestConsole t;
  t.screen().set_cursor(10, 1);
  // The whole script goes in with one type() call, unlike in edit(), so the digits and glyphs form
  // a single group. A glyph taken for a control key would split that group or change the answer:
  // 21 would clear it and 13 would end it.
  t.keys.type(key_script({"12", typed_glyph(21), "3", typed_glyph(20), typed_glyph(13)}));
  LineEditor editor(t.console);
  EXPECT_THROW(editor.edit(), ScriptEnded);
  t.console.present();
  // The literal is split after \x15 because a hex escape takes in every hex digit that follows,
  // and the 3 would become part of it.
  EXPECT_EQ(editor.answer(),
            "12\x15"
            "3\x14\x0d");
  EXPECT_EQ(t.console.display_updates(), 2);  // before the first key, then one group
  // There is no prompt here, so 1 and 2 stand in columns 1 and 2 and the glyph is the third cell.
  EXPECT_EQ(t.screen().cell(10, 3).code, 21);
  EXPECT_FALSE(t.screen().function_key_line());  // ¶ is not Ctrl-T
}

// Notes how the console's cursor stands whenever a key is waited for.
class CursorWatch : public KeySource {
 public:
  struct Cursor {
    bool visible;
    CursorShape shape;
    // Comparing the recorded vector with the expected one needs equality on its elements.
    bool operator==(const Cursor&) const = default;
  };

  explicit CursorWatch(KeySource& keys) : keys_(keys) {}
  // Must be called before the first wait_key(), which uses the pointer without a check. The screen
  // has to outlive the waiting.
  void watch(const Screen& screen) { screen_ = &screen; }
  Key wait_key() override {
    // Recorded before the call is passed on, so the entry shows the cursor as the previous key
    // left it, even when the wait then throws.
    seen.push_back({screen_->cursor_visible(), screen_->cursor_shape()});
    return keys_.wait_key();
  }
  // Polling and discarding pass through unrecorded, so seen holds one entry per blocking wait.
  std::optional<Key> poll_key() override { return keys_.poll_key(); }
  bool key_waiting() override { return keys_.key_waiting(); }
  void discard_waiting_keys() override { keys_.discard_waiting_keys(); }

  std::vector<Cursor> seen;

 private:
  KeySource& keys_;
  const Screen* screen_ = nullptr;
};

TEST(LineEditor, CursorShapeAndVisibilityInEachMode) {
  testing::ScriptedKeys script;
  // Eight keys typed separately give eight waits, matching the eight cursors expected below.
  for (const Key key : key_script({"1", kKeyIns, "2", kKeyLeft, "3", 18, kKeyEnd, "\r"}))
    script.type(std::vector<Key>{key});
  CursorWatch keys(script);
  testing::NullDisplay display;
  Console console(keys, display, [](std::chrono::milliseconds) {});
  // The console needs its key source at construction, but the screen to watch belongs to the
  // console, so the two are joined only now.
  keys.watch(console.screen());
  // The script ends with Enter, so this call returns normally instead of throwing ScriptEnded.
  LineEditor(console).edit();
  constexpr CursorWatch::Cursor kUnderline{true, CursorShape::kUnderline};
  constexpr CursorWatch::Cursor kBlock{true, CursorShape::kBlock};
  // Before 1, Ins, 2, Left (which ends insert mode), 3, Ctrl-R, End, Enter.
  EXPECT_EQ(keys.seen,
            (std::vector<CursorWatch::Cursor>{kUnderline, kUnderline, kBlock, kBlock, kUnderline,
                                              kUnderline, kBlock, kUnderline}));
  EXPECT_FALSE(console.screen().cursor_visible());  // hidden once the answer is taken
}

TEST(LineEditor, TheAnswerHoldsAt255Characters) {
  const std::string full(255, 'x');
  // One more typed character: the bell, and nothing taken.
  EditorState got = edit(key_script({full.c_str(), "y"}));
  EXPECT_EQ(got.answer, full);
  EXPECT_EQ(got.bells, 1);
  // Inside the answer, overwrite still replaces.
  got = edit(key_script({full.c_str(), kKeyHome, "yz"}));
  // The two new characters replace two of the old ones: 2 + 253 is still 255, so the limit isn't
  // touched.
  EXPECT_EQ(got.answer, "yz" + std::string(253, 'x'));
  EXPECT_EQ(got.bells, 0);
  // Insert mode, a blank from Right at the end, and Tab are all held back.
  got = edit(key_script({full.c_str(), kKeyHome, kKeyIns, "y", kKeyEnd, kKeyRight, kTab}));
  EXPECT_EQ(got.answer, full);
  // One ring each: y would make 256 characters, End then leaves insert mode and goes to position
  // 255, and there both Right and Tab would have to add a blank.
  EXPECT_EQ(got.bells, 3);
}

// Typed ahead, characters go in by groups of 16 at most, and a group that
// would pass the limit is dropped whole: where the groups are cut decides
// what stays, so groups of any other size would keep another answer.
TEST(LineEditor, TypedAheadCharactersGoInByGroupsOfSixteen) {
  const struct {
    size_t before;  // typed first, in a batch of its own
    size_t typed;   // then typed ahead together
    size_t kept;
    int bells;
  } cases[] = {
      {239, 16, 255, 0},  // one group, to the limit
      {239, 17, 255, 1},  // 16 go in, the 17th alone would pass it
      {240, 16, 240, 1},  // one group past it: dropped whole
      {240, 15, 255, 0},
      {224, 40, 248, 1},  // 16, then 16 dropped, then 8
      {223, 33, 255, 1},  // 16 and 16 to the limit, the 33rd alone dropped
      {0, 255, 255, 0},
      {0, 256, 240, 1},  // the sixteenth group of 16 would pass it
      {0, 300, 252, 3},  // 240, three groups of 16 dropped, then the last 12
  };
  for (const auto& c : cases) {
    TestConsole t;
    if (c.before > 0) t.keys.type(std::string(c.before, 'x'));
    t.keys.type(std::string(c.typed, 'y'));
    LineEditor editor(t.console);
    EXPECT_THROW(editor.edit(), ScriptEnded);
    t.console.present();
    EXPECT_EQ(editor.answer().size(), c.kept) << c.before << " + " << c.typed;
    EXPECT_EQ(t.console.bells_rung(), c.bells) << c.before << " + " << c.typed;
  }
}

TEST(LineEditor, AGroupThatWouldPassTheLimitIsDroppedWhole) {
  TestConsole t;
  t.keys.type(std::string(250, 'x'));
  t.keys.type("0123456789");  // typed ahead together: one group of ten
  LineEditor editor(t.console);
  EXPECT_THROW(editor.edit(), ScriptEnded);
  t.console.present();
  // Five of the ten digits would still fit below 255, but none is taken.
  EXPECT_EQ(editor.answer(), std::string(250, 'x'));
  // The refused group rings once, not once for each of its characters.
  EXPECT_EQ(t.console.bells_rung(), 1);
}

}  // namespace
}  // namespace veltrano
