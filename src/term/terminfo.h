// Strings from the terminal's terminfo entry (the one setupterm loaded), as
// they are sent: without padding, parameters filled in.
#pragma once

#include <string>

namespace veltrano {

// Empty when the entry has no such string.
std::string terminfo_string(const char* name);
// `capability` with its parameters; empty when `capability` is.
std::string with_parameters(const std::string& capability, int first, int second = 0);

}  // namespace veltrano
