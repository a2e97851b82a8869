/*
 * Concatenates texts in two passes over the parts, measuring before copying.
 */
#include "numbers/joined.h"

namespace veltrano {

std::string joined(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  // With the total reserved, no append below has to reallocate.
  text.reserve(size);
  for (const std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace veltrano
