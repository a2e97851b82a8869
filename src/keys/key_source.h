// Where keys come from: the terminal, standard input, or a test's script.
#pragma once

#include <optional>

#include "keys/key.h"

namespace veltrano {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until a key arrives. Throws ProgramExit when no key can come any more.
  virtual Key wait_key() = 0;
  // The next key if one is waiting, without blocking.
  virtual std::optional<Key> poll_key() = 0;
  virtual bool key_waiting() = 0;
  virtual void discard_waiting_keys() = 0;
};

}  // namespace veltrano
