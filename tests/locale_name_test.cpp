#include "locale_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace veltrano {
namespace {

TEST(LocaleName, TheCodesetDecidesAsTheCLibraryNormalisesIt) {
  struct Case {
    std::string_view name;
    std::optional<bool> utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", true},
      {"C.utf8", true},
      {"en_US.UTF-8", true},
      {"de_DE.utf-8@euro", true},  // the modifier is not the codeset
      {"xx_NOWHERE.UTF-8", true},  // taken at its word, installed or not
      {"fr_FR.U_t-F.8", true},     // signs dropped, case folded
      {"en_US.ISO-8859-1", false},
      {"ja_JP.eucJP", false},
      {"en_US.UTF-16", false},  // more than UTF-8
      {"en_US.UTF", false},     // less
      {"en_US.utf88", false},
      {"en_US.XUTF8", false},
      {"en_US.-", false},  // a codeset of signs only names none that is UTF-8
      {"C", false},
      {"POSIX", false},
      {"C.", std::nullopt},     // an empty codeset names none
      {"en_US", std::nullopt},  // only the installed locale knows
      {"sr_RS@latin", std::nullopt},
      {"sr_RS@latin.UTF-8", std::nullopt},  // after the modifier: no codeset
      {"en_US.@euro", std::nullopt},
      {"c", std::nullopt},  // names are exact: only C and POSIX are known without one
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_by_name(c.name), c.utf8) << c.name;
}

}  // namespace
}  // namespace veltrano
