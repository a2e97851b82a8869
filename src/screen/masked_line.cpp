/*
 * Lays values into a mask's fields on the screen, writing the mask's literal text before the first
 * field as a pass starts and the text after each field right behind its value.
 */
#include "screen/masked_line.h"

#include <string>

namespace veltrano {

const MaskField& MaskedLine::pending_field() {
  if (!pending_field_) {
    write_literals(0, mask_.fields().front().start);
    pending_field_ = 0;
  }
  return mask_.fields()[*pending_field_];
}

void MaskedLine::put(float value, bool ends_line) {
  put_field_text(field_text(value, pending_field()), ends_line);
}

void MaskedLine::put_marker(std::string_view marker, bool ends_line) {
  const size_t width = pending_field().width;
  // A marker wider than the field gets no padding, as the unsigned difference would wrap.
  std::string text(width > marker.size() ? width - marker.size() : 0, ' ');
  text += marker;
  put_field_text(text, ends_line);
}

void MaskedLine::put_field_text(std::string_view text, bool ends_line) {
  screen_.put(text);
  const MaskField& field = mask_.fields()[*pending_field_];
  const size_t next = *pending_field_ + 1;
  if (next < mask_.fields().size()) {
    write_literals(field.start + field.width, mask_.fields()[next].start);
    pending_field_ = next;
  } else {
    write_literals(field.start + field.width, mask_.text().size());
    pending_field_.reset();
  }
  if (ends_line) {
    screen_.end_line();
    // A line ended in mid-mask drops the remaining fields, so the next value begins a new pass.
    pending_field_.reset();
  }
}

void MaskedLine::write_literals(size_t from, size_t to) {
  screen_.put(std::string_view(mask_.text()).substr(from, to - from));
}

}  // namespace veltrano
