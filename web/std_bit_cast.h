// Emscripten 3.1.6's libc++ has <bit> without std::bit_cast; the compiler's builtin is the very
// same operation. Included ahead of every file of the page's build only.
#pragma once

#include <bit>
#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
