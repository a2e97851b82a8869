// A single's bits and back. Through memcpy, which every standard library
// has: Emscripten's lacks std::bit_cast.
#pragma once

#include <cstdint>
#include <cstring>

namespace veltrano {

inline uint32_t bits_of(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float float_of_bits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace veltrano
