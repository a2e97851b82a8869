// Any answer text: a value or a refusal, never a crash; accepted values are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numbers/number_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 255) return 0;  // the editor never gives a longer answer
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const veltrano::NumberAnswer result = veltrano::convert_number(answer);
  if (result.status == veltrano::NumberAnswer::Status::kAccepted && !std::isfinite(result.value))
    std::abort();
  return 0;
}
