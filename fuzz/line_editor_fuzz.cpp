// Arbitrary key streams into the line editor, answer after answer as prompted
// input asks: the cursor stays on the screen, and whenever a key is asked for
// the answer holds at most 255 characters with the editing position inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/line_editor.h"
#include "keys/key.h"
#include "numbers/number_answer.h"

namespace {

struct OutOfKeys {};

// Two bytes per key: a named key or a character code, and whether it is typed
// ahead of the next one.
class FuzzKeys : public veltrano::KeySource {
 public:
  FuzzKeys(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 1 < size; i += 2) {
      veltrano::Key key = data[i];
      if (data[i + 1] & 1) key = 256 + data[i] % 40;                   // a named key
      if (data[i + 1] & 4) key = veltrano::typed_glyph(data[i] % 32);  // a glyph typed as text
      keys_.push_back({key, (data[i + 1] & 2) != 0});
    }
  }
  // The editor whose answer is checked whenever a key is asked for.
  void watch(const veltrano::LineEditor* editor) { editor_ = editor; }
  veltrano::Key wait_key() override {
    check_answer();
    if (keys_.empty()) throw OutOfKeys{};
    const veltrano::Key key = keys_.front().key;
    keys_.pop_front();
    return key;
  }
  std::optional<veltrano::Key> poll_key() override {
    if (!key_waiting()) return std::nullopt;
    return wait_key();
  }
  bool key_waiting() override { return !keys_.empty() && keys_.front().typed_ahead; }
  void discard_waiting_keys() override {
    while (key_waiting()) keys_.pop_front();
  }

  void check_answer() const {
    if (!editor_) return;
    const size_t length = editor_->answer().size();
    if (length > veltrano::LineEditor::kMaxAnswer || editor_->position() > length) std::abort();
  }

 private:
  struct Typed {
    veltrano::Key key;
    bool typed_ahead;
  };
  std::deque<Typed> keys_;
  const veltrano::LineEditor* editor_ = nullptr;
};

class CheckingDisplay : public veltrano::Display {
 public:
  void show(const veltrano::Screen& screen, const veltrano::Screen*) override {
    if (screen.row() < 1 || screen.row() > 25 || screen.column() < 1 || screen.column() > 81)
      std::abort();
  }
  void ring_bell() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzKeys keys(data, size);
  CheckingDisplay display;
  veltrano::Console console(keys, display, [](std::chrono::milliseconds) {});
  // Start low on the screen so that long answers and refusals scroll.
  console.screen().set_cursor(size > 0 ? 1 + data[0] % 25 : 10, 1);
  veltrano::Screen& screen = console.screen();
  try {
    for (;;) {
      screen.put(std::string_view("  LAP TIME IN seconds? "));
      veltrano::LineEditor editor(console);
      keys.watch(&editor);
      const veltrano::LineEditor::Outcome outcome = editor.edit();
      keys.check_answer();
      keys.watch(nullptr);
      if (outcome.broken) break;
      screen.end_line();
      if (veltrano::convert_number(outcome.answer).status !=
          veltrano::NumberAnswer::Status::kAccepted)
        screen.write_line("Redo from start");
    }
  } catch (const OutOfKeys&) {
  }
  console.present();
  return 0;
}
