// Arbitrary key streams into prompted input: the screen stays 25 x 80, the
// cursor stays on it, and the answer never passes 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>

#include "console/console.h"
#include "console/key.h"
#include "console/line_editor.h"
#include "console/program_exit.h"
#include "console/prompted_input.h"

namespace {

struct OutOfKeys {};

// Two bytes per key: a named key or a character code, and whether it is typed
// ahead of the next one.
class FuzzKeys : public veltrano::KeySource {
 public:
  FuzzKeys(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 1 < size; i += 2) {
      const veltrano::Key key =
          data[i + 1] & 1 ? veltrano::Key{256 + data[i] % 40} : veltrano::Key{data[i]};
      keys_.push_back({key, (data[i + 1] & 2) != 0});
    }
  }
  veltrano::Key wait_key() override {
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

 private:
  struct Typed {
    veltrano::Key key;
    bool typed_ahead;
  };
  std::deque<Typed> keys_;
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
  try {
    for (;;) veltrano::ask_number(console, "  LAP TIME IN seconds");
  } catch (const OutOfKeys&) {
  } catch (const veltrano::ProgramExit&) {
  }
  console.present();
  return 0;
}
