// Arbitrary bytes as the keyboard of the whole program, through the one key
// queue as a front end would feed it: read in pieces of 1 to 16 bytes, as a
// script (even length) or as a terminal, where ESC and a byte are an Alt chord
// (odd length). Whenever the screen is shown, it is checked: the cursor
// stays on it, and wherever the value panel or the table shows (on a screen
// that cannot hold typed text), every
// blank-separated field of it is number text in its place (never "inf" or
// "nan"), the unit words included, all nine times and all nine speeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/calculator.h"
#include "console/console.h"
#include "keys/byte_input.h"
#include "keys/input_keys.h"
#include "keys/key_decoder.h"
#include "keys/program_exit.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

// The blank-separated fields; a lone "%" (a mask's overflow mark before a
// blank-padded exponent form, "% 10.00E+06") belongs to the field after it.
std::vector<std::string> fields(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  bool join = false;
  while ((i = text.find_first_not_of(' ', i)) != std::string_view::npos) {
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::string_view field = text.substr(i, end - i);
    if (join) {
      out.back() += field;
    } else {
      out.emplace_back(field);
    }
    join = field == "%";
    i = end;
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Plain number text or a mask's field: an overflow mark, a sign, digits with at
// most one point, an exponent.
bool is_number(std::string_view f, bool may_overflow) {
  size_t i = 0;
  if (may_overflow && i < f.size() && f[i] == '%') ++i;
  if (i < f.size() && f[i] == '-') ++i;
  int digits = 0;
  bool point = false;
  for (; i < f.size() && (is_digit(f[i]) || (f[i] == '.' && !point)); ++i) {
    if (f[i] == '.') point = true;
    digits += is_digit(f[i]);
  }
  if (digits == 0) return false;
  if (i < f.size() && (f[i] == 'E' || f[i] == 'D')) {
    if (++i >= f.size() || (f[i] != '+' && f[i] != '-')) return false;
    const size_t exponent = ++i;
    while (i < f.size() && is_digit(f[i])) ++i;
    if (i == exponent) return false;
  }
  return i == f.size();
}

bool starts_with(const std::string& text, std::string_view start) {
  return text.compare(0, start.size(), start) == 0;
}

// Rows 5 to 8 after their labels: the lap time text, then each value and its unit.
void check_value_panel(const veltrano::Screen& screen) {
  const std::vector<std::string> lap = fields(screen.row_text(5).substr(18));
  require(lap.size() == 1);
  const size_t colon = lap[0].find(':');
  require(colon != std::string::npos);
  require(is_number(std::string_view(lap[0]).substr(0, colon), false));
  require(is_number(std::string_view(lap[0]).substr(colon + 1), false));
  const std::string_view units[3][2] = {{"mph", "kph"}, {"miles", "kilometers"}, {"seconds", ""}};
  for (int row = 6; row <= 8; ++row) {
    const std::vector<std::string> value = fields(screen.row_text(row).substr(18));
    require(value.size() == 2 && is_number(value[0], true));
    require(value[1] == units[row - 6][0] || value[1] == units[row - 6][1]);
  }
}

// Rows 13 on, up to the speed label: nine times and nine speeds, each a number
// or the marker of a column without one.
void check_table(const veltrano::Screen& screen) {
  std::string rows;
  int row = 13;
  for (; row <= 24 && !starts_with(screen.row_text(row), "                     AVERAGE LAP SPEED");
       ++row)
    rows += screen.row_text(row);  // a line that wraps goes on in the next row
  require(row <= 24);
  const std::vector<std::string> table = fields(rows);
  require(table.size() == 18);
  for (const std::string& field : table) require(field == "----" || is_number(field, true));
}

// Typed text stays on the screen only while an answer is edited (the cursor
// shown) and on the break's last screen; elsewhere every cell is the program's
// own, so typed text cannot pass for a value panel or a table.
bool may_show_typed_text(const veltrano::Screen& screen) {
  if (screen.cursor_visible()) return true;
  for (int row = 1; row <= veltrano::Screen::kRows; ++row)
    if (screen.row_text(row).find("Press any key to return to system") != std::string::npos)
      return true;
  return false;
}

void check(const veltrano::Screen& screen) {
  require(screen.row() >= 1 && screen.row() <= 25 && screen.column() >= 1 && screen.column() <= 81);
  if (may_show_typed_text(screen) || !starts_with(screen.row_text(5), "       LAP TIME = ")) return;
  const bool main_screen = starts_with(screen.row_text(13), "  PRESS KEY TO SELECT");
  const bool table = starts_with(screen.row_text(12), "                     LAP TIME, seconds");
  if (main_screen || table) check_value_panel(screen);
  if (table) check_table(screen);
}

// The fuzzer's bytes in pieces of 1 to 16, then the end.
class FuzzInput : public veltrano::ByteInput {
 public:
  FuzzInput(const uint8_t* data, size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size), terminal_(size % 2 == 1) {}
  veltrano::InputRead read(std::span<char> buffer,
                           std::optional<std::chrono::milliseconds>) override {
    if (bytes_.empty()) return {veltrano::InputRead::kEnded};
    const size_t size = std::min({buffer.size(), bytes_.size(), size_t{1} + reads_++ % 16});
    bytes_.copy(buffer.data(), size);
    bytes_.remove_prefix(size);
    return {veltrano::InputRead::kBytes, size};
  }
  std::optional<std::chrono::milliseconds> sequence_timeout() const override {
    if (terminal_) return std::chrono::milliseconds(25);
    return std::nullopt;
  }

 private:
  std::string_view bytes_;
  bool terminal_;
  size_t reads_ = 0;
};

class NoDisplay : public veltrano::Display {
 public:
  void show(const veltrano::Screen& screen, const veltrano::Screen*) override { check(screen); }
  void ring_bell() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  veltrano::InputKeys keys(input, veltrano::KeyDecoder(true));
  NoDisplay display;
  veltrano::Console console(keys, display, [](std::chrono::milliseconds) {});
  try {
    veltrano::Calculator(console).run();
  } catch (const veltrano::ProgramExit&) {
  }
  check(console.screen());
  return 0;
}
