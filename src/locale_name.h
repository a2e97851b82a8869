// What a locale's name alone tells of its character set.
#pragma once

#include <optional>
#include <string_view>

namespace veltrano {

// Whether the locale `name` (language_territory.codeset@modifier) has the
// UTF-8 character set, when its name tells: C and POSIX do not, and a name with
// a codeset is taken at its word, whether or not that locale is installed.
// Codesets compare as the C library compares them, letters in either case and
// other signs dropped ("UTF-8", "utf8"). Nothing for a name without a codeset
// ("de_DE"): only the installed locale knows.
std::optional<bool> utf8_by_name(std::string_view name);

}  // namespace veltrano
