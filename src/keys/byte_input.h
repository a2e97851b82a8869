// Where a front end's bytes come from: a terminal, standard input, a page.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

namespace veltrano {

struct InputRead {
  enum Kind {
    kBytes,    // `size` bytes were put in the buffer
    kNothing,  // nothing came in time
    kEnded,    // no input will come any more
    kResized,  // the display changed size and needs the whole screen again
  };
  Kind kind;
  size_t size = 0;
};

class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Waits at most `timeout`, forever when there is none. A failure that must
  // end the program throws ProgramExit.
  virtual InputRead read(std::span<char> buffer,
                         std::optional<std::chrono::milliseconds> timeout) = 0;
  // How long an unfinished key sequence (a lone ESC, half a UTF-8 character)
  // waits for its rest: a terminal's escape timeout; none for a script, which
  // has no typing speed, so its rest is awaited however long it takes; zero
  // for input whose reads each hold whole keys, where it is taken as typed.
  virtual std::optional<std::chrono::milliseconds> sequence_timeout() const = 0;
};

}  // namespace veltrano
