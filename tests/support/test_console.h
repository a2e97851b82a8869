// A console for tests: keys from a script, the screen shown nowhere.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "screen/screen_text.h"
#include "support/text.h"

namespace veltrano::testing {

// Thrown when the program waits for a key after the script has run out.
struct ScriptEnded {};

// Keys in batches: the keys of one batch are typed ahead (waiting all at once);
// the next batch arrives only when the program waits for a key.
class ScriptedKeys : public KeySource {
 public:
  void type(std::vector<Key> batch) { batches_.push_back(std::move(batch)); }
  void type(std::string_view characters) {
    std::vector<Key> batch;
    for (const char c : characters) batch.push_back(static_cast<unsigned char>(c));
    type(std::move(batch));
  }
  // Keys waiting at once, behind any still waiting: typed while the program
  // was busy (in a pause).
  void type_now(std::string_view characters) {
    for (const char c : characters) current_.push_back(static_cast<unsigned char>(c));
  }
  // Every key a batch of its own, as typed slowly.
  void type_slowly(std::string_view characters) {
    for (const char c : characters) type(std::vector<Key>{static_cast<unsigned char>(c)});
  }

  Key wait_key() override {
    if (current_.empty()) {
      if (batches_.empty()) throw ScriptEnded{};
      current_.assign(batches_.front().begin(), batches_.front().end());
      batches_.pop_front();
    }
    const Key key = current_.front();
    current_.pop_front();
    return key;
  }
  std::optional<Key> poll_key() override {
    if (current_.empty()) return std::nullopt;
    const Key key = current_.front();
    current_.pop_front();
    return key;
  }
  bool key_waiting() override { return !current_.empty(); }
  void discard_waiting_keys() override {
    discarded_ += current_.size();
    current_.clear();
  }
  size_t discarded() const { return discarded_; }
  // Every key of the script has been taken or discarded.
  bool all_taken() const { return batches_.empty() && current_.empty(); }

 private:
  std::deque<std::vector<Key>> batches_;
  std::deque<Key> current_;
  size_t discarded_ = 0;
};

class NullDisplay : public Display {
 public:
  void show(const Screen&, const Screen*) override {}
  void ring_bell() override {}
};

struct TestConsole {
  ScriptedKeys keys;
  NullDisplay display;
  std::vector<std::chrono::milliseconds> pauses;
  std::function<void()> during_pause;  // what happens while the program pauses
  Console console{keys, display, [this](std::chrono::milliseconds d) {
                    pauses.push_back(d);
                    if (during_pause) during_pause();
                  }};

  Screen& screen() { return console.screen(); }
  // One row without its trailing blanks.
  std::string row(int r) const { return without_trailing_blanks(console.screen().row_text(r)); }
};

}  // namespace veltrano::testing
