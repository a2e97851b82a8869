// Key scripts written as text and named keys: {"abc", kKeyLeft, "X"}.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "keys/key.h"

namespace veltrano::testing {

struct KeyPart {
  std::vector<Key> keys;
  KeyPart(const char* text) {  // NOLINT: implicit by design, for readable tables
    for (const char c : std::string_view(text)) keys.push_back(static_cast<unsigned char>(c));
  }
  KeyPart(int key) : keys{key} {}  // NOLINT
};

inline std::vector<Key> key_script(std::initializer_list<KeyPart> parts) {
  std::vector<Key> keys;
  for (const KeyPart& part : parts) keys.insert(keys.end(), part.keys.begin(), part.keys.end());
  return keys;
}

}  // namespace veltrano::testing
