// Numbers written on the screen through a mask, field by field.
#pragma once

#include <optional>
#include <string_view>

#include "numbers/mask.h"
#include "screen/screen.h"

namespace veltrano {

// One line being written through a mask, one value at a time. Values beyond the
// last field start a new pass over the mask on the same line.
class MaskedLine {
 public:
  MaskedLine(Screen& screen, const Mask& mask) : screen_(screen), mask_(mask) {}

  void put(float value, bool ends_line);
  // A text in place of a number, right-aligned in the field (for values that
  // have no number to show).
  void put_marker(std::string_view marker, bool ends_line);

 private:
  // Starts a pass over the mask when no field is pending.
  const MaskField& pending_field();
  void put_field_text(std::string_view text, bool ends_line);
  void write_literals(size_t from, size_t to);

  Screen& screen_;
  const Mask& mask_;
  std::optional<size_t> pending_field_;
};

}  // namespace veltrano
