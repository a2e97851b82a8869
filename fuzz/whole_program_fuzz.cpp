// Arbitrary bytes as the keyboard of the whole program, headless: after every
// key the screen is checked. The cursor stays on it, and wherever the value
// panel or a table row shows, it holds number text only: never "inf" or "nan".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "app/calculator.h"
#include "console/console.h"
#include "console/key_decoder.h"
#include "console/program_exit.h"

namespace {

bool number_text_only(std::string_view text) {
  return text.find_first_not_of(" 0123456789.-+%E:") == std::string_view::npos;
}

void check(const veltrano::Screen& screen) {
  if (screen.row() < 1 || screen.row() > 25 || screen.column() < 1 || screen.column() > 81)
    std::abort();
  const std::string menu = screen.row_text(13);
  if (menu.rfind("  PRESS KEY TO SELECT", 0) == 0 &&
      screen.row_text(5).rfind("       LAP TIME = ", 0) == 0) {
    if (!number_text_only(screen.row_text(5).substr(18))) std::abort();
    for (int row = 6; row <= 8; ++row) {
      const std::string text = screen.row_text(row);
      const size_t unit = text.find(' ', 19);  // the field ends at the unit word
      if (!number_text_only(std::string_view(text).substr(18, unit - 18))) std::abort();
    }
  }
  if (screen.row_text(12).rfind("                     LAP TIME, seconds", 0) == 0) {
    if (!number_text_only(screen.row_text(13))) std::abort();
  }
}

// The bytes decoded as a pipe would give them, all typed ahead.
class FuzzKeys : public veltrano::KeySource {
 public:
  FuzzKeys(const uint8_t* data, size_t size) {
    veltrano::KeyDecoder decoder(true);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data), size), keys_);
    decoder.flush(keys_);
  }
  // The console's screen, checked whenever a key is asked for.
  void watch(const veltrano::Screen& screen) { screen_ = &screen; }

  veltrano::Key wait_key() override {
    check(*screen_);
    if (keys_.empty()) throw veltrano::ProgramExit{0};
    const veltrano::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::optional<veltrano::Key> poll_key() override {
    check(*screen_);
    if (keys_.empty()) return std::nullopt;
    return wait_key();
  }
  bool key_waiting() override { return !keys_.empty(); }
  void discard_waiting_keys() override { keys_.clear(); }

 private:
  const veltrano::Screen* screen_ = nullptr;
  std::deque<veltrano::Key> keys_;
};

class NoDisplay : public veltrano::Display {
 public:
  void show(const veltrano::Screen& screen, const veltrano::Screen*) override { check(screen); }
  void ring_bell() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzKeys keys(data, size);
  NoDisplay display;
  veltrano::Console console(keys, display, [](std::chrono::milliseconds) {});
  keys.watch(console.screen());
  try {
    veltrano::Calculator(console).run();
  } catch (const veltrano::ProgramExit&) {
  }
  check(console.screen());
  return 0;
}
