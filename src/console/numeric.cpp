#include "console/numeric.h"

namespace veltrano {

Intermediate ten_to_the_power(float exponent) {
  // Whole exponents up to 27 are exact by repeated multiplication (10^27 needs
  // 63 significant bits); beyond that, or for fractions, powl is as good as any.
  if (exponent == std::floor(exponent) && std::fabs(exponent) <= 27.0f) {
    Intermediate result = 1.0L;
    for (int i = 0; i < static_cast<int>(std::fabs(exponent)); ++i) result *= 10.0L;
    return exponent < 0 ? 1.0L / result : result;
  }
  return std::pow(10.0L, static_cast<Intermediate>(exponent));
}

}  // namespace veltrano
