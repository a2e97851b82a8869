// Mask formatting: numbers written through fields of "#" with an optional ".".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace veltrano
