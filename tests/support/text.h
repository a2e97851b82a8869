// Text helpers shared by the tests: files read whole, rows without their blanks.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace veltrano::testing {

// The whole file, or "" when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A screen row as a terminal shows it: trailing blanks are not seen.
inline std::string without_trailing_blanks(std::string_view row) {
  return std::string(row.substr(0, row.find_last_not_of(' ') + 1));
}

}  // namespace veltrano::testing
