// Any answer text: a value or a refusal, never a crash; accepted values are finite,
// and lie below 60 as written exactly when their single does, but where the
// rounding to single precision meets 60.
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
  if (result.status != veltrano::NumberAnswer::Status::kAccepted) return 0;
  if (!std::isfinite(result.value)) std::abort();
  if (result.value != 60.0f && veltrano::written_below(answer, 60) != (result.value < 60.0f))
    std::abort();
  return 0;
}
