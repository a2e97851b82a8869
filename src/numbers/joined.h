// Texts joined end to end.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace veltrano {

// The parts appended to one another. For a literal before a string, where
// operator+ would do: g++ 12 at -O2 and above warns falsely on that one
// (-Wrestrict on the memcpy it inlines, GCC bug 105329), and warnings are errors.
std::string joined(std::initializer_list<std::string_view> parts);

}  // namespace veltrano
