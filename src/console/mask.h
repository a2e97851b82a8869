// Mask formatting: numbers written through fields of "#" with an optional ".".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace veltrano {

struct MaskField {
  size_t start;  // offset of the field's first position in the mask
  size_t width;  // integer positions, plus the point and decimals where there is a point
  int integer_positions;
  int decimals;
  bool has_point;
};

struct MaskResult;

class Mask {
 public:
  static constexpr size_t kMaxFieldWidth = 24;

  // Refuses a text with no numeric field or with a field wider than 24 positions.
  static MaskResult make(std::string_view text);
  // For the program's own fixed masks: a refused text is a programming error.
  static Mask fixed(std::string_view text);

  const std::string& text() const { return text_; }
  const std::vector<MaskField>& fields() const { return fields_; }

 private:
  Mask(std::string text, std::vector<MaskField> fields)
      : text_(std::move(text)), fields_(std::move(fields)) {}

  std::string text_;
  std::vector<MaskField> fields_;
};

// A mask, or why the text is not one.
struct MaskResult {
  std::optional<Mask> mask;
  std::string error;
};

// The characters one value gives in a field: exactly the field's width when it
// fits, "%" and the full number when it is up to four positions too wide, and
// "%", a mantissa and an exponent beyond that. `value` must be finite.
std::string field_text(float value, const MaskField& field);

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
