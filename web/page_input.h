// Keys typed in the page, read as the bytes a terminal sends for them.
#pragma once

#include <chrono>
#include <optional>
#include <span>

#include "keys/byte_input.h"

namespace veltrano {

class PageInput : public ByteInput {
 public:
  // One key's bytes a read; waiting suspends the program until the page's next key event.
  InputRead read(std::span<char> buffer, std::optional<std::chrono::milliseconds> timeout) override;
  // Every read holds whole keys: an unfinished sequence is never waited on.
  std::optional<std::chrono::milliseconds> sequence_timeout() const override {
    return std::chrono::milliseconds(0);
  }
};

}  // namespace veltrano
