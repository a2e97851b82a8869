// A time in seconds as minutes, a colon and seconds: " 1:05.3".
#pragma once

#include <string>

namespace veltrano {

// `decimals` is the number of decimals of the seconds; the program passes 1.
// `time` must be finite.
std::string lap_time_text(float time, float decimals);

}  // namespace veltrano
